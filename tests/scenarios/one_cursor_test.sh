#!/usr/bin/env bash
# The real program keeps one cursor per pane: the row the list shows under
# its cursor bar is the row F3, Insert and Enter act on. A pane that was
# empty gets a cursor once its list has rows; a cursor key with Shift held
# moves the pane's cursor with the list's. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC"
for f in A B C D E; do echo "$f" >"$work/c/SRC/$f.TXT"; done

# The right pane starts on the empty drive D; its drive box then chooses
# C:\SRC. Down and Space mark the row below the first, and that row is the
# cursor row; two Shift+Down further on, Insert marks the row the list's
# cursor bar is on and moves on from there.
START="$work/d" run_program "wait
dump
select 273 0
wait
dump
key Tab
key Down
key Space
wait
dump
key Down
key Shift+Down
key Shift+Down
key Insert
wait
dump" /F 'C:\SRC'
expect_re '^PANE right path=D:\\ mode=1 .*count=0 cursor=-1 ' "the empty pane has a cursor"
expect_re '^PANE right path=C:\\SRC mode=1 .*count=6 cursor=0 ' "the filled pane keeps no cursor"
nth_block 3 'PANE right ' | grep -q '^PANE right .* cursor=1 marked_files=1 ' ||
  fail "Down does not move the pane's cursor to the row the list shows"
nth_block 3 'PANE right ' | grep -qE '^ENTRY 1 2 .* 1 A\.TXT$' || fail "Space did not mark the cursor row A.TXT"
nth_block 4 'PANE right ' | grep -qE '^ENTRY 4 2 .* 1 D\.TXT$' ||
  fail "Insert did not mark the row Shift+Down moved the list's cursor to"
nth_block 4 'PANE right ' | grep -q '^PANE right .* cursor=5 marked_files=2 ' ||
  fail "Insert did not move on from the row Shift+Down moved to"
echo "one cursor: ok"
