#!/usr/bin/env bash
# Copies and moves of a typed source on the real program, where data is at
# stake: a read-only target is replaced only after both questions, a file
# copied onto itself is refused and kept whole, a wildcard target renames
# each copy, a missing target directory chain is made, a read-only source
# moved to another drive stays when the user says No, and a directory tree
# moved to another drive under a new name arrives whole before its source
# goes. Checked on disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/TREE/INNER" "$work/d/DST"
echo alpha >"$work/c/SRC/A.TXT"
echo bravo >"$work/c/SRC/B.TXT"
echo ronly >"$work/c/SRC/R.TXT"
chmod a-w "$work/c/SRC/R.TXT"
echo tango >"$work/c/SRC/TREE/T.TXT"
echo uniform >"$work/c/SRC/TREE/INNER/U.TXT"
echo kept >"$work/d/DST/B.TXT"
chmod a-w "$work/d/DST/B.TXT"
echo kept >"$work/d/DST/K.TXT"
chmod a-w "$work/d/DST/K.TXT"
cp "$work/c/SRC/B.TXT" "$work/c/SRC/K.TXT"

# The cursor stays on "..", so F5 and F6 open the dialogs for a typed
# source; the target field holds the other pane's D:\DST unless set.
START="$work/d/DST" run_program "wait
key F5
dialog
settext 6021 K.TXT
button 1
dialog
button 6
dialog
text 9001
button 7
wait
key F5
settext 6021 B.TXT
button 1
dialog
button 6
dialog
button 6
wait
key F5
settext 6021 A.TXT
settext 6022 C:\\SRC
button 1
dialog
text 9001
button 1
wait
key F5
settext 6021 *.TXT
settext 6022 D:\\DST\\*.BAK
button 1
wait
key F5
settext 6021 A.TXT
settext 6022 D:\\NEW\\DEEPER\\A.TXT
button 1
wait
key F6
settext 6021 R.TXT
button 1
dialog
text 9001
button 7
wait
key F6
settext 6021 TREE
settext 6022 D:\\DST\\MOVED
check 6023 1
button 1
wait
dialog
dump" /F 'C:\SRC'
expect 'TEXT 9001: The file D:\DST\K.TXT  is read only.  Do you want to overwrite it?' "no read-only question"
file_is "$work/d/DST/K.TXT" kept "No to the read-only question replaced the file"
file_is "$work/d/DST/B.TXT" bravo "Yes to both questions did not replace the read-only file"
expect 'DIALOG 700 Error' "no error box for a copy onto itself"
expect 'TEXT 9001: Cannot copy a file to itself.' "no message for a copy onto itself"
file_is "$work/c/SRC/A.TXT" alpha "a copy onto itself damaged the file"
file_is "$work/d/DST/A.BAK" alpha "*.BAK did not rename A.TXT's copy"
file_is "$work/d/DST/K.BAK" bravo "*.BAK did not rename K.TXT's copy"
gone "$work/d/DST/A.TXT" "the wildcard copy kept the source's name"
file_is "$work/d/NEW/DEEPER/A.TXT" alpha "the missing target directories were not made"
expect 'TEXT 9001: The file R.TXT is read only.  Do you still want to delete it?' \
  "no question before a read-only source is deleted"
file_is "$work/c/SRC/R.TXT" ronly "No to the question removed the read-only source"
file_is "$work/d/DST/R.TXT" ronly "the read-only file was not copied before the question"
file_is "$work/d/DST/MOVED/T.TXT" tango "the moved tree lost a file"
file_is "$work/d/DST/MOVED/INNER/U.TXT" uniform "the moved tree lost a subdirectory's file"
gone "$work/c/SRC/TREE" "the moved tree is still at its source"
expect 'DIALOG none' "a dialog is left open"
echo "typed copies and moves: ok"
