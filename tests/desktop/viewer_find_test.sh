#!/usr/bin/env bash
# The viewer with its Find dialog and its boxes, on a real X server: after
# each of them closes, the viewer alone holds the focus and the program is
# idle; Esc closes the viewer and the main window takes the focus back; a
# file that cannot be opened leaves its error box over the viewer.
# Usage: viewer_find_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=viewer
source "$(dirname "$0")/desktop_lib.sh"
printf "first line\nhello world\nthird line\n" >"$work/c/a.txt"
echo "soon gone" >"$work/c/b.txt"
start_display
start_wm
start_program

key F3
wait_active 8300 "the viewer"
key F7
wait_active 8060 "the Find dialog"
typed zzz
key Return
wait_active 100 "the box over the viewer"
drv "text 9001" | grep -qx 'TEXT 9001: String not found.' || fail "the box does not say the string was not found"
key Return
wait_active 8300 "the viewer after its box"

# Found: the dialog shows the last text selected, typing replaces it; the
# search begins with the top row, so the file's first line is found too.
key F7
wait_active 8060 "the Find dialog again"
typed first
key Return
wait_active 8300 "the viewer after a find on the first line"
drv dialog | grep -q "^DIALOG 8300 " || fail "a find of the first line's text opened a box"
key F7
wait_active 8060 "the Find dialog after a find"
typed world
key Return
wait_active 8300 "the viewer after a find"
drv dialog | grep -q "^DIALOG 8300 " || fail "a find of a text the file holds opened a box"
drv viewer | grep -qx 'ROW 1 hello world' || fail "the line found is not the top row"
key F7
wait_active 8060 "the Find dialog a fourth time"
key Escape
wait_active 8300 "the viewer after Esc in Find"

key Escape
wait_active 1 "the main window after the viewer"
[ "$(drv windows | grep -c '^WINDOW ')" = 1 ] || fail "Esc left the viewer open"

# A file listed but gone when it is viewed: the viewer's error box.
rm "$work/c/b.txt"
key Down F3
line=$(until_drv '^ACTIVE (100|700) ' active)
wait_active "$(awk '/^ACTIVE/ {print $2}' <<<"$line")" "the viewer's error box"
key Return
wait_active 8300 "the viewer after its error box"
key Escape
wait_active 1 "the main window at the end"
echo "viewer and Find: ok"
