#!/usr/bin/env bash
# The Run dialog's drop-down on a real X server: the last command stands in
# the field selected, so what the user types replaces it; with the list
# dropped down, the arrows put a command of the history into the field and
# Enter keeps what the user typed over it. The history holds the commands
# as typed. (None of them exists: each run ends in the program's box.)
# Usage: run_dialog_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=run
source "$(dirname "$0")/desktop_lib.sh"
start_display
start_wm
start_program

# run_typed WHAT: Enter in the Run dialog, then the box that the program
# was not found, answered.
run_box() {
  key Return
  wait_active 100 "the box after running $1"
  key Return
  wait_active 1 "the main window after running $1"
}
field_is() { until_drv "^TEXT 9401: $1\$" "text 9401" >/dev/null; }

key ctrl+r
wait_active 9400 "Run"
typed "first one"
run_box "first one"
key ctrl+r
wait_active 9400 "Run with a history"
field_is "first one"
typed "second"
field_is "second"
run_box "second"

key ctrl+r
wait_active 9400 "Run with two commands"
field_is "second"
key alt+Down
until_drv '^ITEM 1 0 first one$' "items 9401" >/dev/null
key Down
field_is "first one"
wait_active 9400 "Run with its list down"
typed "third"
key Return
field_is "third"
wait_active 9400 "Run with its list closed by Enter"
run_box "third"

key ctrl+r
wait_active 9400 "Run at the end"
field_is "third"
items=$(drv "items 9401")
[ "$(grep -c . <<<"$(grep -E '^ITEM [0-2] ' <<<"$items")")" = 3 ] &&
  grep -q '^ITEM 0 1 third$' <<<"$items" && grep -q '^ITEM 1 0 second$' <<<"$items" &&
  grep -q '^ITEM 2 0 first one$' <<<"$items" || fail "the history is not third, second, first one: $items"
key Escape
wait_active 1 "the main window after Run"
echo "run dialog: ok"
