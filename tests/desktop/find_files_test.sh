#!/usr/bin/env bash
# Find Files on a real X server: a pattern typed with a Latin-1 letter
# finds the names that hold it; the box that tells the search finished
# closes back onto the Find Files window, which alone has the focus, and
# Esc closes that onto the main window.
# Usage: find_files_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=find-files
source "$(dirname "$0")/desktop_lib.sh"
mkdir -p "$work/c/sub"
echo green >"$work/c/sub/grün.txt"
echo grey >"$work/c/grau.txt"
start_display
start_wm
start_program

key alt+F7
wait_active 9060 "Find Files"
typed 'grü*'
until_drv '^TEXT 8105: grü\*$' "text 8105" >/dev/null
key Return
wait_active 500 "the box that the search finished"
drv "text 9001" | grep -qx 'TEXT 9001: Find files finished.' || fail "the box does not say the search finished"
key Return
wait_active 9060 "Find Files after its box"
items=$(drv "items 201")
grep -q 'grün.txt' <<<"$items" || fail "grü* did not find grün.txt: $items"
grep -q 'grau' <<<"$items" && fail "grü* found grau.txt: $items"
key Escape
wait_active 1 "the main window after Find Files"
echo "find files: ok"
