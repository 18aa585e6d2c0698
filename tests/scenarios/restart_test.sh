#!/usr/bin/env bash
# What the user set survives a restart of the real program: with Save
# Configuration on Exit checked in the Configuration dialog, the program
# closed with the exit question answered Yes (not under an open dialog)
# starts again with the left
# pane on the directory it showed and the right pane as the tree; sort
# orders are not kept. Without the switch nothing is written. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/IN" "$work/d/DST/SUB"
echo a >"$work/c/SRC/IN/A.TXT"

# While a dialog is open the main window can neither be closed nor given a
# menu command; once it is closed, the exit question comes.
START="$work/d/DST" run_program "wait
key Down
key Enter
wait
key F5
quit
command 903
dialog
button 2
quit
dialog
button 6
wait" /F 'C:\SRC'
[ "$(grep -c '^ERROR disabled main window$' "$out")" -eq 2 ] ||
  fail "the main window was closed or given a menu command under the Copy dialog"
[ "$(grep -c '^DIALOG ' "$out")" -eq 2 ] && [ "$(sed -n 3p "$out")" = 'DIALOG 6020 Copy' ] &&
  [ "$(sed -n 4p "$out")" = 'DIALOG 9010 Warning' ] || fail "the exit question did not wait for the dialog"
[ ! -e "$work/home/user.ini" ] || fail "the profile was written without Save Configuration on Exit"

START="$work/d/DST" run_program "wait
command 401
dialog
check 7001 1
button 1
wait
key Down
key Enter
wait
command 506
command 503
wait
quit
dialog
text 9001
button 6
wait" /F 'C:\SRC'
expect 'DIALOG 9010 Warning' "no exit question"
expect 'TEXT 9001: Exit The Panthel?' "no exit question"
[ -s "$work/home/user.ini" ] || fail "the configuration was not saved on exit"

START="$work/d/DST" run_program "wait
dump
menu 504"
expect_re '^PANE left path=C:\\SRC\\IN mode=1 sort=0 ' "the left pane does not start where it was left"
grep -q ' A\.TXT$' <(nth_block 1 'PANE left ') || fail "the left pane does not list its directory"
# The tree is the current drive's: it showed C:\SRC\IN when the program closed.
expect_re '^PANE right path=C:\\SRC\\IN mode=3 ' "the right pane does not start as the tree"
grep -qxF 'TREE 2 2 IN' <(nth_block 1 'PANE right ') || fail "the right pane's tree does not show C:\\SRC\\IN"
expect 'MENU 504 checked=1 disabled=1 text="Sort by ~Name"' "the sort order was kept, or the tree pane's sort items are enabled"
echo "settings across a restart: ok"
