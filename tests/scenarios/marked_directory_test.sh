#!/usr/bin/env bash
# One marked directory on the real program is copied and moved as itself,
# exactly as the same directory under the cursor: into D:\X it arrives as
# D:\X\SUB, never poured into D:\X. What the user types into the Copy
# dialog keeps its meaning: a typed directory gives its contents.
# Checked on disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/AAA" "$work/c/SRC/BBB/DEEP" "$work/c/SRC/CCC" "$work/c/DEST" "$work/d/X" "$work/d/Y"
echo a >"$work/c/SRC/AAA/A.TXT"
echo b >"$work/c/SRC/BBB/B.TXT"
echo deep >"$work/c/SRC/BBB/DEEP/D.TXT"
echo c >"$work/c/SRC/CCC/C.TXT"
echo typed >"$work/c/SRC/CCC/T.TXT"

# Rows: "..", AAA, BBB, CCC. AAA marked alone is copied to D:\X (the other
# pane), BBB marked alone is moved to D:\Y on the other drive, CCC marked
# alone is moved to C:\DEST on its own drive. Then a typed copy of CCC's
# new place pours its contents into D:\Y.
START="$work/d/X" run_program "wait
key Down
key Insert
key F5
dialog
text 7403
check 6023 1
button 1
wait
dump
key Home
key Down
key Down
key Insert
key F6
dialog
text 7403
check 6023 1
settext 6022 D:\\Y
button 1
wait
dump
key Home
key Down
key Down
key Insert
key F6
dialog
text 7403
settext 6022 C:\\DEST
button 1
wait
command 206
dialog
settext 6021 C:\\DEST\\CCC
settext 6022 D:\\Y
check 6023 1
button 1
wait" /F 'C:\SRC'
expect 'TEXT 7403: AAA' "Copy Selected does not name the one marked directory"
expect 'TEXT 7403: BBB' "Move Selected does not name the one marked directory"
file_is "$work/d/X/AAA/A.TXT" a "the marked directory was not copied as itself"
gone "$work/d/X/A.TXT" "the marked directory's contents were poured into the target"
file_is "$work/c/SRC/AAA/A.TXT" a "the copy lost its source"
file_is "$work/d/Y/BBB/B.TXT" b "the marked directory was not moved as itself"
file_is "$work/d/Y/BBB/DEEP/D.TXT" deep "the moved directory lost its subdirectory"
gone "$work/d/Y/DEEP" "the moved directory's subdirectory landed in the target"
gone "$work/c/SRC/BBB" "the move left its source"
file_is "$work/c/DEST/CCC/C.TXT" c "the marked directory was not moved as itself on its own drive"
gone "$work/c/DEST/C.TXT" "the move on one drive merged the directory's contents into the target"
gone "$work/c/SRC/CCC" "the move on one drive left its source"
file_is "$work/d/Y/T.TXT" typed "a typed directory no longer gives its contents"
echo "one marked directory: ok"
