#!/usr/bin/env bash
# Panes follow changes made by other programs: while the real program shows
# C:\SRC, this script (another process) makes, rewrites, renames and
# removes files there; the pane lists them without a Refresh, keeping its
# marks and its cursor by name. During a quick search nothing changes under
# the user; a directory that goes away is left as Refresh leaves it.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC"
for f in A B C D E; do echo "$f" >"$work/c/SRC/$f.TXT"; done

# waits_for_dumps N: until the program has written N pane dumps.
waits_for_dumps() {
  for _ in $(seq 1 600); do
    local n
    n=$(grep -c '^PANE left' "$out" 2>/dev/null || true)
    [ "${n:-0}" -ge "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "the program did not write dump $1"
}
# entry_of N NAME: the ENTRY line of NAME in the Nth dump of the left pane.
entry_of() { nth_block "$1" "PANE left" | grep -E "^ENTRY [0-9]+ .* $2\$" || true; }

# Rows: "..", A, B, C, D, E. B is marked (Insert moves on to C), the cursor
# rests on C. Each `sleep` gives this script time to change the files;
# each dump after it must show the change.
run_program "wait
key Down
key Down
key Insert
dump
sleep 2500
dump
type e
dump
sleep 1500
dump
key Esc
sleep 1500
dump
sleep 2500
dump
command 108
dump" /F 'C:\SRC' &
pid=$!
waits_for_dumps 1
echo new >"$work/c/SRC/NEW.TXT"
rm "$work/c/SRC/A.TXT"
printf 'eleven char' >"$work/c/SRC/D.TXT"
mv "$work/c/SRC/E.TXT" "$work/c/SRC/F.TXT"
waits_for_dumps 2
second=$(nth_block 2 "PANE left")
[ -n "$(entry_of 2 NEW.TXT)" ] || fail "a new file is not listed: $second"
[ -z "$(entry_of 2 A.TXT)" ] || fail "a removed file is still listed: $second"
[ -z "$(entry_of 2 E.TXT)" ] && [ -n "$(entry_of 2 F.TXT)" ] || fail "a renamed file is not followed: $second"
entry_of 2 D.TXT | grep -q '^ENTRY [0-9]* 11 ' || fail "a rewritten file keeps its old size: $second"
entry_of 2 B.TXT | grep -q '^ENTRY [0-9]* [0-9]* [^ ]* [^ ]* [^ ]* 1 ' || fail "the mark of B.TXT is lost: $second"
grep -q 'marked_files=1 ' <<<"$second" || fail "the mark counters are wrong: $second"
cursor=$(sed -n 's/.* cursor=\([0-9]*\) .*/\1/p' <<<"$second" | head -1)
entry_of 2 C.TXT | grep -q "^ENTRY $cursor " || fail "the cursor left C.TXT: $second"

# A quick search is running (typed "e"): a change waits until it ends.
waits_for_dumps 3
echo later >"$work/c/SRC/LATER.TXT"
waits_for_dumps 4
[ -z "$(entry_of 4 LATER.TXT)" ] || fail "the pane changed during a quick search: $(nth_block 4 'PANE left')"
waits_for_dumps 5
[ -n "$(entry_of 5 LATER.TXT)" ] || fail "the change was not read after the quick search: $(nth_block 5 'PANE left')"

# The directory goes away: the pane shows what Refresh then shows.
rm -rf "$work/c/SRC"
waits_for_dumps 7
[ "$(nth_block 6 'PANE left')" = "$(nth_block 7 'PANE left')" ] ||
  fail "a vanished directory is not left as Refresh leaves it: $(nth_block 6 'PANE left') / $(nth_block 7 'PANE left')"
[ -z "$(entry_of 6 C.TXT)" ] || fail "the files of a vanished directory are still listed"
wait "$pid" || fail "the program ended with status $?"

# change_between_dumps SCRIPT-START CHANGE PANE-PATH: the program, its panes
# shown by SCRIPT-START (commands before the first dump) on PANE-PATH, dumps
# its panes, the shell command CHANGE runs meanwhile, and the program dumps
# them again a while later.
change_between_dumps() {
  rm -f "$out"
  run_program "$1
dump
sleep 2500
dump" /F "$3" &
  pid=$!
  waits_for_dumps 1
  eval "$2"
  waits_for_dumps 2
}
ended() { wait "$pid" || fail "the program ended with status $?"; }

# A tree pane follows directories made below it at any depth.
mkdir -p "$work/c/A/B"
change_between_dumps "wait
command 803
wait" 'mkdir "$work/c/A/B/DEEP"' 'C:\'
nth_block 2 "PANE left" | grep -qx 'TREE 3 3 DEEP' || fail "the tree does not show a new directory: $(nth_block 2 'PANE left')"
ended
# Two panes that show the same directory both follow a change, whichever
# reads it first: the tree of drive C: beside C:\ itself, then both file
# lists on C:\SRC2.
mkdir -p "$work/c/SRC2"
START="$work/c" change_between_dumps "wait
command 803
wait" 'mkdir "$work/c/ROOTDIR"' 'C:\'
nth_block 2 "PANE left" | grep -qE '^TREE [0-9]+ 1 ROOTDIR$' || fail "the tree misses a directory the other pane read in: $(nth_block 2 'PANE left')"
nth_block 2 "PANE right" | grep -qE '^ENTRY [0-9]+ .* ROOTDIR$' || fail "the file pane misses a directory the tree read in: $(nth_block 2 'PANE right')"
ended
START="$work/c/SRC2" change_between_dumps "wait" 'echo both >"$work/c/SRC2/BOTH.TXT"' 'C:\SRC2'
for side in left right; do
  nth_block 2 "PANE $side" | grep -qE '^ENTRY [0-9]+ .* BOTH\.TXT$' || fail "the $side pane misses a new file: $(nth_block 2 "PANE $side")"
done
ended
echo "follow changes: ok"
