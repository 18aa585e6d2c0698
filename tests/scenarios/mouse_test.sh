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

# With the client 600 by 400 pixels the rows lie at y 370, 357, 344, 331,
# 318, 305 ... from the top: "..", DIR, A.TXT, B.TXT, C.TXT, D.TXT on the
# left, "..", IN on the right; the button bar runs along the bottom, the
# Copy button third from the left.
START="$work/d/DST" run_program "wait
size 600 400
wait
drag 150 344 150 318
wait
status
click 150 305
wait
click 150 8
dialog
text 7403
text 6022
button 1
wait
dialog
dblclick 450 357
wait
focus
dump
dblclick 450 370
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
