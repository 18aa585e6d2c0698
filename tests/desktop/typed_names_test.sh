#!/usr/bin/env bash
# Names typed on a real keyboard, on a real X server: a letter of Latin-1
# typed into Make Directory goes to disk as UTF-8 and shows as typed; a
# name on disk that is no valid UTF-8 is listed with its own bytes and a
# copy keeps them.
# Usage: typed_names_test.sh <program> <screen_probe>   (WM=openbox for a window manager)
set -euo pipefail
prog=$1 probe=$2 session=typed-names
source "$(dirname "$0")/desktop_lib.sh"
printf 'latin-1 name\n' >"$work/c/"$'caf\xe9.txt'
start_display
start_wm
START="$work/d" start_program /F 'C:\'

key F7
wait_active 6050 "Make Directory"
typed 'Neuer Ordner ü'
until_drv '^TEXT 6051: Neuer Ordner ü$' "text 6051" >/dev/null
key Return
wait_active 1 "the main window after Make Directory"
[ -d "$work/c/Neuer Ordner ü" ] ||
  fail "no directory 'Neuer Ordner ü' (UTF-8) on disk: $(ls "$work/c" | od -c | head -3)"
until_drv 'ENTRY [0-9]+ dir .* Neuer Ordner ü$' dump >/dev/null

# The name that is no UTF-8 is listed with its bytes, and copied with them.
drv dump | LC_ALL=C grep -aq $'ENTRY [0-9]* 13 .* caf\xe9.txt$' || fail "the Latin-1 name is not listed as its bytes"
line=$(drv dump | LC_ALL=C grep -a $'caf\xe9.txt$' | head -1)
row=$(LC_ALL=C awk '{print $2}' <<<"$line")
for _ in $(seq "$row"); do key Down; done
until_drv "^PANE left .* cursor=$row " dump >/dev/null
key F5
wait_active 6100 "Copy Selected"
key Return
wait_active 1 "the main window after the copy"
[ "$(cat "$work/d/"$'caf\xe9.txt' 2>/dev/null)" = "latin-1 name" ] ||
  fail "the copy did not keep the name's bytes: $(ls "$work/d" | od -c | head -3)"
echo "typed names: ok"
