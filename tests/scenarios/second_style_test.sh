#!/usr/bin/env bash
# The second style on the real program, stored in the profile as a user
# would have it after saving: F8 copies, F7 moves, Delete deletes after the
# question, F5 reads the pane again, F10 is no accelerator, and the File
# menu is the second style's. Checked on disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC" "$work/d/DST"
echo alpha >"$work/c/SRC/A.TXT"
echo bravo >"$work/c/SRC/B.TXT"
echo charlie >"$work/c/SRC/C.TXT"

# A first run saves the configuration; its style word (offset 836) is then
# set to the second style, and its exit question switched off (offset 8).
START="$work/d/DST" run_program "wait
command 403
wait" /F 'C:\SRC'
set_record_word 836 1
set_record_word 8 0

# "..", A.TXT, B.TXT, C.TXT: A.TXT is copied with F8, B.TXT moved with F7,
# C.TXT deleted with Delete. F10 leaves the program running. A file made
# behind the pane's back (the driver's screenshot) shows after F5.
START="$work/d/DST" run_program "wait
menu 220
menu 205
key Down
key F8
dialog
text 7403
button 1
wait
key Down
key F7
dialog
text 7403
button 1
wait
key End
key Delete
dialog
text 7403
button 1
dialog
text 9001
button 6
wait
dialog
shot $work/c/SRC/SHOT.PNG
key F5
wait
dump
key F10
dialog
windows" /F 'C:\SRC'
expect $'MENU 205 checked=0 disabled=0 text="~Delete\tDel"' "the File menu is not the second style's"
expect 'DIALOG 6100 Copy Selected' "F8 does not open Copy Selected"
expect 'DIALOG 6200 Move Selected' "F7 does not open Move Selected"
expect 'DIALOG 6300 Delete Selected' "Delete does not open Delete Selected"
expect 'TEXT 9001: Are you sure you want to delete C:\SRC\C.TXT?' "no question before the deletion"
file_is "$work/d/DST/A.TXT" alpha "F8 did not copy A.TXT"
file_is "$work/c/SRC/A.TXT" alpha "the copy lost its source"
file_is "$work/d/DST/B.TXT" bravo "F7 did not move B.TXT"
gone "$work/c/SRC/B.TXT" "the move left its source"
gone "$work/c/SRC/C.TXT" "Delete did not delete C.TXT"
expect_re '^WINDOW [0-9]+ 1 visible=1 "The Panthel"$' "F10 closed the program in the second style"
expect_re '^ENTRY [0-9]+ [0-9]+ .* SHOT\.PNG$' "F5 does not read the pane again"
echo "second style: ok"
