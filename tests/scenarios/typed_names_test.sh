#!/usr/bin/env bash
# Names typed into the operation dialogs that no drive can hold, on the
# real program: a copy target and a new directory of blanks alone, and a
# network name (\\host\share\...). Each is refused with the program's own
# message and nothing is made, on the current drive least of all.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
echo alpha >"$work/c/A.TXT"

run_program "wait
key F5
settext 6022    
button 1
wait
dialog
text 9001
button 1
wait
key F5
settext 6022 \\\\host\\share\\X
button 1
wait
dialog
text 9001
button 1
wait
key F7
settext 6051   
button 1
wait
dialog
text 9001
button 1
wait
key F7
settext 6051 \\\\host\\NEW
button 1
wait
dialog
text 9001
button 1
wait
dialog" /F 'C:\'
[ "$(grep -c '^TEXT 9001: The name specified is invalid\.$' "$out")" = 2 ] ||
  fail "a name of blanks was not refused twice as an invalid name"
[ "$(grep -c '^TEXT 9001: Path not found\.$' "$out")" = 2 ] ||
  fail "a network name was not refused twice as a path not found"
expect 'DIALOG none' "an error box was left open"
[ "$(ls -A "$work/c")" = A.TXT ] || fail "the typed names made entries on C: ($(ls -A "$work/c" | tr '\n' ' '))"
[ -z "$(ls -A "$work/d")" ] || fail "the typed names made entries on D:"
file_is "$work/c/A.TXT" alpha "the source changed"
grep -q "^ERROR" "$out" && fail "the driver refused a step"
echo "typed names: ok"
