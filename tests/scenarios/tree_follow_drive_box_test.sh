#!/usr/bin/env bash
# The real program: a tree pane drives the file pane beside it even when the
# user moves on to that file pane before the selection has rested; a drive
# box whose list was dropped and left with Esc shows its pane's path as
# before, the filter and the short form of a long path included.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
long=$(printf 'L%.0s' {1..60})/$(printf 'M%.0s' {1..60})
mkdir -p "$work/c/SRC/OLD" "$work/c/SRC/SUB" "$work/c/DOC/$long" "$work/d/DST"
echo x >"$work/c/SRC/OLD/X.TXT"
echo a >"$work/c/DOC/A.TXT"

# The left pane becomes the tree on C:\SRC; Down selects OLD and Tab goes
# to the file pane at once, well within the 600 ms.
START="$work/d/DST" run_program "wait
command 103
wait
key Down
key Tab
sleep 900
focus
dump" /F 'C:\SRC'
expect 'FOCUS 271 #7' "Tab did not go to the file pane"
expect_re '^PANE right path=C:\\SRC\\OLD mode=1 .*count=2 ' "the file pane did not follow the tree once it was left"
grep -q ' X\.TXT$' <(nth_block 1 'PANE right ') || fail "the file pane does not list OLD"

# The left pane filters *.TXT, the right one lists a long path (shown in
# its short form) with the programs filter. Each drive box's list is
# dropped (the drives are listed again with their plain directories) and
# left with Esc.
START="$work/c/DOC/$long" run_program "wait
command 109
settext 8006 *.TXT
button 1
wait
command 509
check 8003 1
button 1
wait
status
key Alt+F1
key Alt+Down
wait
key Esc
wait
key Alt+F2
key Alt+Down
wait
key Esc
wait
focus
status" /F 'C:\DOC'
before=$(nth_block 1 'STATUS left '; nth_block 1 'STATUS right ')
after=$(nth_block 2 'STATUS left '; nth_block 2 'STATUS right ')
grep -qF 'STATUS left drivebox="C:\DOC\*.TXT" ' <<<"$before" || fail "the filter is not shown at first"
grep -qE '^STATUS right drivebox="C:\\\.\.\.M+<Programs>" ' <<<"$before" || fail "the long path is not shown short"
[ "$before" = "$after" ] || fail "the drive boxes changed after their lists were left with Esc:
$before
$after"
expect_re '^FOCUS (257|271) ' "Esc did not give the focus back to a pane's list"
echo "tree follow and drive box: ok"
