#!/usr/bin/env bash
# A pane's drive box on a real X server: dropped with Alt+Down after
# Alt+F1 or with a click on its arrow, and closed with Esc, Enter or a click
# on a row, it hands the keyboard back: the X focus stays on the main window
# and the cursor keys move the pane's cursor again.
# Usage: drive_box_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=drivebox
source "$(dirname "$0")/desktop_lib.sh"
echo a >"$work/c/a.txt"
echo b >"$work/c/b.txt"
echo c >"$work/c/c.txt"
echo x >"$work/d/x.txt"
echo y >"$work/d/y.txt"
start_display
start_wm
start_program

# The left pane is 257 (its drive box 259), the right one 271 (box 273).
cursor_is() { # PANE CURSOR WHY
  until_drv "^PANE $1 .* cursor=$2 " dump >/dev/null || fail "$3"
}
path_is() { until_drv "^PANE $1 path=$2 " dump >/dev/null || fail "the $1 pane is not on $2"; }
box_rect() { drv "rect $1" | sed -nE "s/^RECT $1 ([-0-9,]+).*/\1/p"; }
# The box is down when it is taller than its entry strip.
box_down() {
  local h2=
  for _ in $(seq 100); do
    h2=$(box_rect "$1" | cut -d, -f4)
    [ "$h2" -gt "$2" ] && return 0
    sleep 0.05
  done
  fail "the drive box $1 did not drop down (height $h2)"
}
click_arrow() { # BOX: a click near the right end of the entry strip
  local x y cx cy
  IFS=, read -r x y cx cy <<<"$(box_rect "$1")"
  x_click $((x + cx - 5)) $((y + cy / 2))
}
strip_left=$(box_rect 259 | cut -d, -f4)
strip_right=$(box_rect 273 | cut -d, -f4)

# Alt+F1, Alt+Down, Esc.
key alt+F1
until_drv '^FOCUS 259 ' focus >/dev/null
key alt+Down
box_down 259 "$strip_left"
key Escape
wait_active 1 "the main window after Esc in the left drive box"
key Down
cursor_is left 1 "the keyboard does not reach the left pane after Esc in its drive box"

# Alt+F2, Alt+Down, Down and Enter: D: chosen.
key alt+F2
until_drv '^FOCUS 273 ' focus >/dev/null
key alt+Down
box_down 273 "$strip_right"
key Down Return
path_is right 'D:\\'
wait_active 1 "the main window after a choice by Enter"
key Down
cursor_is right 1 "the keyboard does not reach the right pane after a choice by Enter"

# A click on the left box's arrow, then a click on its row of drive D:.
click_arrow 259
box_down 259 "$strip_left"
IFS=, read -r rx ry rcx rcy <<<"$(drv "rect 259 1" | sed -nE 's/^RECT 259 1 ([-0-9,]+).*/\1/p')"
[ -n "$rcy" ] || fail "the dropped box shows no row for D:"
x_click $((rx + rcx / 2)) $((ry + rcy / 2))
path_is left 'D:\\'
wait_active 1 "the main window after a choice by a click"
key Down
cursor_is left 1 "the keyboard does not reach the left pane after a choice by a click"

# A click on the right box's arrow, then Esc.
click_arrow 273
box_down 273 "$strip_right"
key Escape
wait_active 1 "the main window after Esc in a box dropped by a click"
key Up
cursor_is right 0 "the keyboard does not reach the right pane after Esc in its clicked box"
echo "drive boxes: ok"
