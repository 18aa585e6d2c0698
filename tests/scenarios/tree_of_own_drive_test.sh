#!/usr/bin/env bash
# The real program: a pane turned into the tree by the switch to the
# second style while the other pane is active shows the tree of its own
# drive with its own directory, and a tree pane read again while the other
# pane is active stays on its drive; the active pane keeps its directory.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/SUB" "$work/c/OTHER" "$work/d/DST/IN"

check_tree() {  # WHY
  local tree
  tree=$(nth_block 1 'PANE left path=C:\SRC mode=3 ')
  [ -n "$tree" ] || fail "$1: the left pane does not show the tree at C:\\SRC"
  grep -qxF 'TREE 0 0 \' <<<"$tree" || fail "$1: the tree has no root row"
  for row in '1 SRC' '2 SUB' '1 OTHER'; do  # depth and name, in the order read
    grep -qE "^TREE [0-9]+ $row\$" <<<"$tree" || fail "$1: the tree has no row: $row"
  done
  grep -q '^TREE .* IN$' <<<"$tree" && fail "$1: the tree is drive D's"
  expect_re '^PANE right path=D:\\DST mode=1 ' "$1: the right pane left D:\\DST"
}

# The second style switched on in the Configuration dialog.
START="$work/d/DST" run_program "wait
key Tab
wait
focus
command 401
check 7013 1
button 1
wait
dump" /F 'C:\SRC'
expect 'FOCUS 271 #7' "Tab does not make the right pane active"
check_tree "second style"

# The first style: Left, Tree with the left pane active, then the right
# pane active and a directory made there: the tree read again after it
# stays drive C's, and the directory lands in the active pane's directory.
START="$work/d/DST" run_program "wait
command 103
wait
key Tab
wait
focus
key F7
dialog
type NEWD
key Enter
wait
dialog
dump" /F 'C:\SRC'
expect 'FOCUS 271 #7' "Tab does not make the right pane active beside the tree"
expect 'DIALOG 6050 Make Directory' "F7 does not open Make Directory"
[ -d "$work/d/DST/NEWD" ] || fail "the directory was not made in the active pane's directory"
gone "$work/c/SRC/NEWD" "the directory was made in the tree pane's directory"
check_tree "the tree beside the active pane"
grep -qE '^ENTRY [0-9]+ dir .* NEWD$' <(nth_block 1 'PANE right ') || fail "the active pane does not list NEWD"
echo "tree of the pane's own drive: ok"
