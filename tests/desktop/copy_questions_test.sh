#!/usr/bin/env bash
# Copying and deleting with their questions and boxes, on a real X server:
# after each box over the Copying or Deleting window closes, the main
# window alone has the focus, the keyboard reaches the pane (the cursor
# keys move it), the program is idle, and the files on disk are as the
# answers asked.
# Usage: copy_questions_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=copying
source "$(dirname "$0")/desktop_lib.sh"
echo alpha >"$work/c/a.txt"
echo bravo >"$work/c/b.txt"
echo old >"$work/d/b.txt"
start_display
start_wm
# The left pane on C:\, the right one on D:\ (the start directory).
START="$work/d" start_program /F 'C:\'
cursor_is() {
  until_drv "^PANE left .* cursor=$1 " dump >/dev/null || fail "$2"
}

# A file copied onto itself: the box over the Copying window, answered OK.
key F5
wait_active 6100 "Copy Selected"
key ctrl+a
typed 'C:\'
key Return
wait_active 700 "the box over the Copying window"
drv "text 9001" | grep -q 'Cannot copy a file to itself' || fail "the box does not say why"
key Return
wait_active 1 "the main window after the copy onto itself"
key Down
cursor_is 1 "the keyboard does not reach the pane after the box"
[ "$(cat "$work/c/a.txt")" = alpha ] || fail "a.txt changed"

# A copy onto an existing file: the question over the Copying window, Yes.
key F5
wait_active 6100 "Copy Selected for b.txt"
key Return
wait_active 9000 "the overwrite question"
key Return
wait_active 1 "the main window after the overwrite"
[ "$(cat "$work/d/b.txt")" = bravo ] || fail "b.txt was not copied over the old one"
key Up
cursor_is 0 "the keyboard does not reach the pane after the overwrite"

# A delete answered No, then one answered Yes.
key F8
wait_active 6300 "Delete Selected"
key Return
wait_active 9000 "the delete question"
key n
wait_active 1 "the main window after No"
[ -e "$work/c/a.txt" ] || fail "a delete answered No removed the file"
key Down
cursor_is 1 "the keyboard does not reach the pane after No"
key F8
wait_active 6300 "Delete Selected for b.txt"
key Return
wait_active 9000 "the delete question for b.txt"
key Return
wait_active 1 "the main window after the delete"
[ ! -e "$work/c/b.txt" ] || fail "b.txt was not deleted"
[ -e "$work/c/a.txt" ] && [ -e "$work/d/b.txt" ] || fail "the delete removed another file"
echo "copying and deleting: ok"
