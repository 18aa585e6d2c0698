#!/usr/bin/env bash
# The real program: the check marks and the enabled items of the menus
# describe the pane the command acts on, and a command that cannot act on
# a tree does nothing there. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/SUB" "$work/d/DST"
echo a >"$work/c/SRC/A.TXT"
echo b >"$work/c/SRC/B.DOC"

# First style: the right pane, sorted by date, is active when the style
# changes; the left pane becomes the tree. The View menu offers the tree
# for the active file pane and checks its sort. Sort by extension on the
# file pane, then Tab to the tree: the marks still describe the file pane.
START="$work/d/DST" run_program "wait
command 506
key Tab
command 401
check 7013 1
button 1
wait
focus
menu 802
menu 803
menu 804
menu 806
command 805
wait
key Tab
wait
focus
menu 804
menu 805
menu 802
menu 803" /F 'C:\SRC'
expect 'FOCUS 271 #7' "the right pane is not active after the switch"
expect $'MENU 802 checked=0 disabled=1 text="~File Pane"' "File Pane offered for an active file pane"
expect_re '^MENU 803 checked=0 disabled=0 ' "Tree Pane not offered for an active file pane"
expect_re '^MENU 806 checked=1 ' "the sort by date of the file pane is not checked"
expect_re '^MENU 804 checked=0 .*' "sort by name is checked for a pane sorted by date"
expect 'FOCUS 257 #7' "Tab did not reach the tree pane"
[ "$(grep -c '^MENU 805 checked=1 ' "$out")" -eq 1 ] || fail "the marks left the file pane once the tree was active"
[ "$(grep -c '^MENU 804 checked=0 ' "$out")" -eq 2 ] || fail "the tree's sort order is checked"
expect_re '^MENU 802 checked=0 disabled=0 ' "File Pane not offered for an active tree pane"
expect_re '^MENU 803 checked=0 disabled=1 ' "Tree Pane offered for an active tree pane"

# First style with the left pane as the tree and active: the By Ext and
# Filter buttons do nothing; the file list brought back is neither sorted
# by extension nor filtered.
START="$work/d/DST" run_program "wait
command 103
wait
button 907
wait
menu 105
button 909
dialog
command 102
wait
dump" /F 'C:\SRC'
expect_re '^MENU 105 checked=0 disabled=1 ' "By Ext checked a disabled item of the tree pane"
expect 'DIALOG none' "Filter opened its dialog for the tree pane"
expect_re '^PANE left path=C:\\SRC mode=1 sort=0 filter=0 ' "the tree's record took a sort or a filter"
echo "menu states: ok"
