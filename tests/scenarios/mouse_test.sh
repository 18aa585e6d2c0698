#!/usr/bin/env bash
# The mouse on the real program: a sweep with button 1 marks every row it
# passes, a click adds a row, the Copy button under the panes copies the
# marks, a double click opens a directory of the other pane and one on
# ".." goes back up with the cursor on the directory left. Checked on
# disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/DIR" "$work/d/DST/IN"
for f in A B C D E; do echo "$f" >"$work/c/SRC/$f.TXT"; done

# The rows and buttons are named, not measured: row=257.N is the middle of
# row N of the left list (257), row=271.N of the right one (271), as the
# program lays them out with whatever font it has: "..", DIR, A.TXT, B.TXT,
# C.TXT, D.TXT on the left, "..", IN on the right. win=902 is the third
# button of the bar under the panes, Copy.
START="$work/d/DST" run_program "wait
size 600 400
wait
drag row=257.2 row=257.4
wait
status
click row=257.5
wait
click win=902
dialog
text 7403
text 6022
button 1
wait
dialog
dblclick row=271.1
wait
focus
dump
dblclick row=271.0
wait
dump" /F 'C:\SRC'
expect 'STATUS left drivebox="C:\SRC" status="6 bytes in 3 files selected" summary="10 bytes in 7 files"' \
  "the sweep did not mark the three rows it passed"
expect 'DIALOG 6100 Copy Selected' "the Copy button does not open Copy Selected"
expect 'TEXT 7403: 4 files ' "the click did not add a fourth file"
for f in A B C D; do file_is "$work/d/DST/$f.TXT" "$f" "$f.TXT was not copied"; done
gone "$work/d/DST/E.TXT" "an unmarked file was copied"
expect 'FOCUS 271 #7' "the double click does not activate the right pane"
expect_re '^PANE right path=D:\\DST\\IN mode=1 ' "the double click does not open IN"
expect_re '^PANE right path=D:\\DST mode=1 .* cursor=1 ' "the double click on \"..\" does not come back to IN"
echo "mouse: ok"
