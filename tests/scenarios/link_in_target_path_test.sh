#!/usr/bin/env bash
# No write goes through a link: a link to a directory standing where the
# target path needs a directory is not entered, so copying into it is
# refused with a message and the directory it points at gets nothing.
# Not registered yet: the platform's copy follows such a link today.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC" "$work/d/DST" "$work/outside"
echo b >"$work/c/SRC/B.TXT"
ln -s "$work/outside" "$work/d/DST/LINKDIR"
START="$work/d/DST" run_program "wait
key Down
key F5
dialog
settext 6022 D:\\DST\\LINKDIR
button 1
wait
dialog
text 9001
button 1
wait
dialog" /F 'C:\SRC'
gone "$work/outside/B.TXT" "the copy wrote through the link"
expect 'DIALOG 700 Error' "the refused copy shows no message"
file_is "$work/c/SRC/B.TXT" b "the source was changed"
echo "no write through a link in the target path: ok"
