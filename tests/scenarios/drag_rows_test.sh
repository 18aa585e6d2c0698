#!/usr/bin/env bash
# Drag and drop onto directory rows on the real program: button 2 over an
# unmarked file starts no drag; marked files dropped on a directory row of
# the other pane go into that directory (copied, or moved with Shift held);
# a marked directory dropped on the other pane's empty area is copied
# without its subdirectories, as Include Subdirectories on Mouse Operations
# is off by default. Checked on disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/TREE/INNER" "$work/d/DST/IN" "$work/d/DST/OUT"
echo alpha >"$work/c/SRC/A.TXT"
echo bravo >"$work/c/SRC/B.TXT"
echo charlie >"$work/c/SRC/C.TXT"
echo tango >"$work/c/SRC/TREE/T.TXT"
echo uniform >"$work/c/SRC/TREE/INNER/U.TXT"

# Rows are named as the program lays them out (row=LIST.INDEX, the middle
# of the row; the left list is 257, the right one 271): the left pane shows
# "..", TREE, A.TXT, B.TXT, C.TXT, the right one "..", IN, OUT. y 200 lies
# below the right pane's last row.
START="$work/d/DST" run_program "wait
size 600 400
wait
drag row=257.2 row=271.1 2
dialog
key Down
key Down
key Insert
key Insert
drag row=257.2 row=271.1 2
dialog
text 9001
button 6
wait
key Home
key Down
key Down
key Down
key Down
key Insert
keydown Shift
drag row=257.4 row=271.2 2
keyup Shift
text 9001
button 6
wait
key Home
key Down
key Insert
drag row=257.1 450 200 2
text 9001
button 6
wait
dialog
dump" /F 'C:\SRC'
[ "$(nth_block 1 'DIALOG ')" = 'DIALOG none' ] || fail "button 2 over an unmarked file started a drag"
expect 'TEXT 9001: Are you sure you want to copy the selected files to D:\DST\IN?' "no copy question naming IN"
expect 'TEXT 9001: Are you sure you want to move the selected files to D:\DST\OUT?' "no move question naming OUT"
expect 'TEXT 9001: Are you sure you want to copy the selected files to D:\DST?' "no copy question naming DST"
file_is "$work/d/DST/IN/A.TXT" alpha "A.TXT not copied into IN"
file_is "$work/d/DST/IN/B.TXT" bravo "B.TXT not copied into IN"
file_is "$work/c/SRC/A.TXT" alpha "the copy removed its source"
file_is "$work/d/DST/OUT/C.TXT" charlie "C.TXT not moved into OUT"
gone "$work/c/SRC/C.TXT" "the move left its source"
gone "$work/d/DST/C.TXT" "the moved file landed in the pane's directory, not on the row's"
file_is "$work/d/DST/TREE/T.TXT" tango "the dragged directory's file was not copied"
gone "$work/d/DST/TREE/INNER" "a subdirectory was copied with subdirectories off"
file_is "$work/c/SRC/TREE/INNER/U.TXT" uniform "the source directory lost a file"
expect 'DIALOG none' "a question is left open"
grep -q ' C\.TXT$' <(nth_block 1 'PANE left ') && fail "the source pane still lists the moved file"
grep -q ' TREE$' <(nth_block 1 'PANE right ') || fail "the target pane does not list the copied directory"
echo "drag onto directory rows: ok"
