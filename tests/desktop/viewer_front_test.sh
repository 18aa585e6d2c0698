#!/usr/bin/env bash
# The viewer window on a real X server: it opens in front of the main
# window and active; moved (with the mouse on its title bar under a window
# manager), the screen shows all of it as drawn; viewing another file while
# it lies behind the main window (or is minimised) brings it back to the
# front, active, with the new file.
# Usage: viewer_front_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=viewer-front
source "$(dirname "$0")/desktop_lib.sh"
printf "alpha\n" >"$work/c/a.txt"
printf "bravo\n" >"$work/c/b.txt"
printf "charlie\n" >"$work/c/c.txt"
start_display
start_wm
start_program

viewer_rect() { drv active | sed -nE 's/^ACTIVE 8300 .* rect=([-0-9,]+) .*/\1/p'; }
# The colour most pixels of each quarter of the viewer's text field show on
# the screen: the field's background wherever it is painted.
field_colours() {
  local fx fy fcx fcy qx qy
  IFS=, read -r fx fy fcx fcy <<<"$(drv "rect 8301" | sed -nE 's/^RECT 8301 ([-0-9,]+).*/\1/p')"
  for qx in 0 1; do
    for qy in 0 1; do
      XDG_RUNTIME_DIR="$work/home" "$probe" colour $((fx + qx * fcx / 2)) $((fy + qy * fcy / 2)) $((fcx / 2)) $((fcy / 2))
    done
  done | tr '\n' ' '
}
viewer_shows() {
  until_drv "^ROW 1 $1\$" viewer >/dev/null || fail "the viewer does not show $1"
}

key F3
wait_active 8300 "the viewer"
viewer_shows alpha
IFS=, read -r x y cx _ <<<"$(viewer_rect)"
colours=$(field_colours)
host=$(drv active | sed -nE 's/.* host=([0-9]+) .*/\1/p')

# Moved by 150 to the right and 100 up.
if [ "${WM:-none}" = none ]; then
  xdotool windowmove "$host" $((x + 150)) $((y - 100))
else
  # The title bar lies above the window, inside the frame's top extent.
  top=$(xprop -id "$host" _NET_FRAME_EXTENTS | sed -nE 's/.* = [0-9]+, [0-9]+, ([0-9]+), .*/\1/p')
  gx=$((x + cx / 2)) gy=$((y - top / 2))
  xdotool mousemove --sync "$gx" "$gy" mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((gx + i * 15)) $((gy - i * 10))
  done
  xdotool mouseup 1
fi
until_drv "^ACTIVE 8300 .* rect=$((x + 150)),$((y - 100))," active >/dev/null
wait_active 8300 "the viewer after a move"
[ "$(field_colours)" = "$colours" ] || fail "after the move the text field shows $(field_colours), not $colours"

# The main window in front (a click on its right pane), then another file
# viewed: the viewer comes back over it.
x_click 800 400
wait_active 1 "the main window over the viewer"
key Down F3
wait_active 8300 "the viewer brought back with the second file"
viewer_shows bravo

if [ "${WM:-none}" != none ]; then
  xdotool windowminimize --sync "$host"
  wait_active 1 "the main window with the viewer minimised"
  key Down F3
  wait_active 8300 "the viewer restored with the third file"
  viewer_shows charlie
fi
key Escape
wait_active 1 "the main window after the viewer"
echo "viewer in front: ok"
