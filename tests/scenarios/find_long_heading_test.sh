#!/usr/bin/env bash
# Find Files on the real program with a heading of 255 characters beside a
# sibling one character shorter, each holding a file X: View and Go To on
# the long heading's file take the whole heading, never the sibling's.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
p=$(printf 'P%.0s' {1..120})
q=$(printf 'Q%.0s' {1..131})
long="C:\\$p\\$q"
[ "${#long}" -eq 255 ] || fail "the fixture's heading has ${#long} characters"
mkdir -p "$work/c/$p/$q" "$work/c/$p/${q%Q}"
echo long >"$work/c/$p/$q/X"
echo sibling >"$work/c/$p/${q%Q}/X"

search="wait
key Alt+F7
wait
settext 8105 X
button 1
wait
dialog
button 1
wait
items 201"
START="$work/c" run_program "$search"
heading=$(awk -v h="$long" '$1 == "ITEM" && substr($0, index($0, $4)) == h { print $2 }' "$out")
[ -n "$heading" ] || fail "no heading for the long directory"
file=$((heading + 1))
grep -qxF "ITEM $file 0 X" "$out" || fail "no X under the long heading"

START="$work/c" run_program "$search
select 201 $file
button 9063
wait
viewer
key Esc
wait
select 201 $file
button 9061
wait
dump"
expect "VIEWER \"$long\\X\" top=0" "View opened another file than the long heading's"
expect 'ROW 1 long' "View shows another file than the long heading's"
expect_re "^PANE left path=C:\\\\$p\\\\$q mode=1 " "Go To landed elsewhere than the long heading"
echo "find files with a long heading: ok"
