#!/usr/bin/env bash
# A drag with the right mouse button from a row of the left pane onto the
# right pane, on a real X server, at the places the program gives for its
# rows (so no font or row height is assumed): the question comes over the
# main window, Yes copies the marked file, and the main window has the
# focus again.
# Usage: drag_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=drag
source "$(dirname "$0")/desktop_lib.sh"
echo alpha >"$work/c/a.txt"
echo bravo >"$work/c/b.txt"
echo charlie >"$work/c/c.txt"
start_display
start_wm
START="$work/d" start_program /F 'C:\'

key Insert
until_drv '^PANE left .* marked_files=1 ' dump >/dev/null
# On the screen the marked row stands out in the highlight colour, where
# a row neither marked nor under the cursor shows the list's background.
rect_of() { drv "rect $1" | sed -E 's/^RECT .* ([-0-9]+),([-0-9]+),([0-9]+),([0-9]+)$/\1 \2 \3 \4/'; }
marked=$(XDG_RUNTIME_DIR="$work/home" "$probe" colour $(rect_of "257 0"))
plain=$(XDG_RUNTIME_DIR="$work/home" "$probe" colour $(rect_of "257 2"))
[ -n "$marked" ] && [ "$marked" != "$plain" ] || fail "the marked row looks like the others on the screen ($marked, $plain)"
# centre X Y of "RECT ... x,y,cx,cy"
centre() { sed -E 's/^RECT .* ([-0-9]+),([-0-9]+),([0-9]+),([0-9]+)$/\1 \2 \3 \4/' <<<"$1" | awk '{print int($1 + $3 / 2), int($2 + $4 / 2)}'; }
read -r x1 y1 < <(centre "$(drv "rect 257 0")")
read -r x2 y2 < <(centre "$(drv "rect 271")")
xdotool mousemove --sync "$x1" "$y1" mousedown 3
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
  sleep 0.03
done
xdotool mouseup 3
wait_active 9010 "the question of the drop"
drv "text 9001" | grep -q 'copy the selected files to D:' || fail "the question does not ask to copy to D:"
key Return
wait_active 1 "the main window after the drop"
[ "$(cat "$work/d/a.txt" 2>/dev/null)" = alpha ] || fail "a.txt was not copied to D:"
[ ! -e "$work/d/b.txt" ] && [ ! -e "$work/d/c.txt" ] || fail "a file that was not marked was copied"
[ -e "$work/c/a.txt" ] || fail "the copy removed its source"
echo "drag: ok"
