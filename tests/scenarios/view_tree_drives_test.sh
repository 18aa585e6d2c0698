#!/usr/bin/env bash
# The real program: F3 views a long file and Page Down, Ctrl+Page Down and
# Ctrl+Page Up scroll it, Esc closes the viewer; the left pane switches to
# the tree, the right pane follows the tree cursor once it rests, and back
# to the file list; the drive box changes the pane's drive; Make Directory
# and a typed Delete in the tree pane take names from the tree's cursor,
# and F8 there removes the tree's directory.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/OLD/DEEP" "$work/c/SRC/SUB" "$work/d/DST/IN"
seq -f 'line %g of the long file' 1 300 >"$work/c/SRC/LONG.TXT"
echo y >"$work/c/SRC/OLD/DEEP/Y.TXT"
echo z >"$work/d/DST/Z.TXT"
echo top >"$work/c/SRC/K.TXT"
echo inold >"$work/c/SRC/OLD/K.TXT"

START="$work/d/DST" run_program "wait
key End
key F3
wait
viewer
key PageDown
wait
viewer
key Ctrl+PageDown
wait
viewer
key Ctrl+PageUp
wait
viewer
key Esc
wait
windows
focus
command 103
wait
dump
key Down
key Down
sleep 800
dump
command 102
wait
dump
key Alt+F1
focus
items 259
select 259 1
wait
focus
dump" /F 'C:\SRC'

# The viewer: the first view starts at the file's start, Page Down shows
# later lines from a line start, Ctrl+Page Down the last line, Ctrl+Page Up
# the start again.
viewer_rows() { nth_block "$1" 'VIEWER '; }
viewer_rows 1 | grep -qxF 'VIEWER "C:\SRC\LONG.TXT" top=0' || fail "F3 does not view LONG.TXT from its start"
viewer_rows 1 | grep -qxF 'ROW 1 line 1 of the long file' || fail "the first row is not the file's first line"
paged=$(viewer_rows 2)
top=$(sed -n '1s/.*top=\([0-9]*\)$/\1/p' <<<"$paged")
[ "${top:-0}" -gt 0 ] || fail "Page Down did not scroll"
first=$(sed -n '2s/^ROW 1 line \([0-9]*\) of the long file$/\1/p' <<<"$paged")
[ -n "$first" ] && [ "$first" -gt 1 ] || fail "Page Down does not show a later line at the top"
[ "$top" -eq "$(head -n $((first - 1)) "$work/c/SRC/LONG.TXT" | wc -c)" ] || fail "the top is not line $first's start"
viewer_rows 3 | grep -q 'line 300 of the long file$' || fail "Ctrl+Page Down does not show the last line"
viewer_rows 4 | grep -qxF 'VIEWER "C:\SRC\LONG.TXT" top=0' || fail "Ctrl+Page Up does not go back to the start"
[ "$(grep -c '^WINDOW ' "$out")" -eq 1 ] || fail "Esc left the viewer window open"
expect 'FOCUS 257 #7' "the focus did not come back to the left pane"

# The tree: C:\ with SRC, its OLD with DEEP, and SUB; the cursor starts on
# SRC, two rows down is DEEP, and the right pane lists DEEP after the rest.
tree=$(nth_block 1 'PANE left path=C:\SRC mode=3 ')
for row in 'TREE 0 0 \' 'TREE 1 1 SRC' 'TREE 2 2 OLD' 'TREE 3 3 DEEP' 'TREE 4 2 SUB'; do
  grep -qxF "$row" <<<"$tree" || fail "the tree has no row: $row"
done
expect_re '^PANE right path=C:\\SRC\\OLD\\DEEP mode=1 .*count=2 ' "the right pane does not follow the tree"
grep -q ' Y\.TXT$' <(nth_block 1 'PANE right path=C:\SRC\OLD\DEEP ') || fail "the right pane does not list DEEP"
expect_re '^PANE left path=C:\\SRC\\OLD\\DEEP mode=1 ' "Left, File List does not bring the file list back"

# The drive box lists each drive with its current directory; choosing D:
# shows D:\DST, its current directory, and gives the list the focus again.
expect 'FOCUS 259 #2' "Alt+F1 does not focus the drive box"
expect 'ITEM 1 0 D:\DST' "the drive box does not offer D: with its directory"
[ "$(grep -c '^FOCUS 257 ' "$out")" -eq 2 ] || fail "the list did not get the focus back"
grep -q ' Z\.TXT$' <(nth_block 1 'PANE left path=D:\DST mode=1 ') || fail "choosing D: does not list D:\\DST"

# Make Directory and a typed Delete in the tree pane, at once after the
# tree cursor moved to OLD: the dialogs name OLD and the names typed are
# taken from there.
START="$work/d/DST" run_program "wait
command 103
wait
key Down
key F7
dialog
text 6024
type NEWT
button 1
wait
dump
key Shift+Delete
dialog
text 6024
settext 6021 K.TXT
button 1
dialog
text 9001
button 6
wait" /F 'C:\SRC'
expect 'TEXT 6024: C:\SRC\OLD' "Make Directory does not name the tree's directory"
[ -d "$work/c/SRC/OLD/NEWT" ] || fail "the new directory is not under the tree's directory"
gone "$work/c/SRC/NEWT" "the new directory went to the process's current directory"
grep -qE '^TREE [0-9]+ 3 NEWT$' <(nth_block 1 'PANE left ') || fail "the tree does not show the new directory"
expect 'TEXT 9001: Are you sure you want to delete C:\SRC\OLD\K.TXT?' "the typed delete does not name OLD's file"
gone "$work/c/SRC/OLD/K.TXT" "the typed delete did not delete OLD's file"
file_is "$work/c/SRC/K.TXT" top "the typed delete deleted a file of another directory"

# F8 on OLD in the tree pane removes it with all below it, and leaves both
# panes in its parent.
START="$work/d/DST" run_program "wait
command 103
wait
key Down
key F8
dialog
text 7403
check 6023 1
button 1
dialog
button 9003
dialog
button 9003
wait
dialog
dump" /F 'C:\SRC'
expect 'TEXT 7403: 1 dir' "the tree's Delete Selected does not name one directory"
gone "$work/c/SRC/OLD" "F8 in the tree pane did not remove the directory"
[ -d "$work/c/SRC/SUB" ] || fail "F8 in the tree pane removed another directory"
expect_re '^PANE left path=C:\\SRC mode=3 ' "the tree pane is not left in the parent"
expect_re '^PANE right path=C:\\SRC mode=1 ' "the file pane is not left in the parent"
expect 'DIALOG none' "a question is left open"
echo "viewer, tree and drive box: ok"
