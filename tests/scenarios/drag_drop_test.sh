#!/usr/bin/env bash
# The real program, driven by a driver script: two files marked with Insert
# in the left pane are dragged with the drag button onto the right pane,
# which shows another drive; they are copied there and the sources stay.
# Usage: <program>
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/SRC" "$work/d/DST" "$work/home"
echo alpha >"$work/c/SRC/A.TXT"
echo bravo >"$work/c/SRC/B.TXT"
echo charlie >"$work/c/SRC/C.TXT"
# The cursor starts on "..": Down, then Insert marks A.TXT and B.TXT. The
# drag runs from A.TXT's row of the left list (257) to the middle of the
# right one (271), below its only row;
# the Mouse Operation confirmation is on by default, and answered Yes.
cat >"$work/script.txt" <<'SCRIPT'
wait
key Down
key Insert
key Insert
drag row=257.1 win=271 2
dialog
text 9001
button 6
wait
dump
exit
SCRIPT
cd "$work/d/DST"  # the right pane starts in the start directory: D:\DST
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/c;D=$work/d" \
  PANTHEL_DRIVER="$work/script.txt" PANTHEL_DRIVER_OUT="$work/out.txt" timeout 60 "$prog" /F 'C:\SRC' >/dev/null 2>&1
fail() { echo "FAIL: $1"; cat "$work/out.txt"; exit 1; }
grep -q '^PANE right path=D:\\DST ' "$work/out.txt" || fail "the right pane is not on D:\\DST"
grep -q '^TEXT 9001: Are you sure you want to copy the selected files to D:\\DST?$' "$work/out.txt" ||
  fail "no question before the copy"
[ "$(cat "$work/d/DST/A.TXT" 2>/dev/null)" = alpha ] || fail "A.TXT not copied"
[ "$(cat "$work/d/DST/B.TXT" 2>/dev/null)" = bravo ] || fail "B.TXT not copied"
[ ! -e "$work/d/DST/C.TXT" ] || fail "C.TXT was not marked but was copied"
[ -e "$work/c/SRC/A.TXT" ] && [ -e "$work/c/SRC/B.TXT" ] || fail "a copy removed its source"
grep -q 'A\.TXT$' <(sed -n '/^PANE right/,$p' "$work/out.txt") || fail "the right pane does not list A.TXT"

# Then, with Shift held across the drag, C.TXT (the row after B.TXT) is
# moved: the question says so, and its source is gone once it arrived.
cat >"$work/script.txt" <<'SCRIPT'
wait
key Down
key Down
key Down
key Insert
keydown Shift
drag row=257.3 win=271 2
keyup Shift
dialog
text 9001
button 6
wait
dump
exit
SCRIPT
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/c;D=$work/d" \
  PANTHEL_DRIVER="$work/script.txt" PANTHEL_DRIVER_OUT="$work/out.txt" timeout 60 "$prog" /F 'C:\SRC' >/dev/null 2>&1
grep -q '^TEXT 9001: Are you sure you want to move the selected files to D:\\DST?$' "$work/out.txt" ||
  fail "no move question with Shift held"
[ "$(cat "$work/d/DST/C.TXT" 2>/dev/null)" = charlie ] || fail "C.TXT not moved"
[ ! -e "$work/c/SRC/C.TXT" ] || fail "C.TXT still at its source after the move"
[ -e "$work/c/SRC/A.TXT" ] || fail "an unmarked file moved"
echo "drag and drop on the real program: ok"
