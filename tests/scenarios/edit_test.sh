#!/usr/bin/env bash
# F4 on the real program hands the file under the cursor to the configured
# editor (the E.EXE that comes with the program, which starts $EDITOR) in
# a terminal: the editor gets the file's host path as one argument, however
# the name is spelt, runs in the pane's directory, and nothing in the name
# is run by a shell. The program's own directory is mapped as drive P, as
# a drive table that reaches it would. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC" "$work/d/DST" "$work/bin"
name='it'\''s $(touch PWNED); `touch PWNED2` x.txt'
echo text >"$work/c/SRC/$name"
# The terminal and the editor stand-ins record what they are given.
cat >"$work/bin/terminal" <<'TERMINAL'
#!/bin/sh
[ "$1" = -e ] && shift
exec "$@"
TERMINAL
cat >"$work/bin/editor" <<'EDITOR'
#!/bin/sh
{ echo "count=$#"; echo "file=$1"; echo "cwd=$(pwd)"; } >"$EDIT_LOG"
EDITOR
chmod +x "$work/bin/terminal" "$work/bin/editor"
export PANTHEL_TERMINAL="$work/bin/terminal" EDITOR="$work/bin/editor" VISUAL="$work/bin/editor"
export EDIT_LOG="$work/edit.log"
EXTRA_DRIVES=";P=$(dirname "$prog")" START="$work/d/DST" run_program "wait
key Down
key F4
sleep 200
dialog" /F 'C:\SRC'
expect 'DIALOG none' "F4 did not start the editor"
for _ in $(seq 1 300); do [ -s "$EDIT_LOG" ] && break; sleep 0.1; done  # the session runs detached
[ -s "$EDIT_LOG" ] || fail "the editor was not started"
grep -qxF "count=1" "$EDIT_LOG" || fail "the editor got the name split: $(cat "$EDIT_LOG")"
grep -qxF "file=$work/c/SRC/$name" "$EDIT_LOG" || fail "the editor got another file: $(cat "$EDIT_LOG")"
grep -qxF "cwd=$work/c/SRC" "$EDIT_LOG" || fail "the editor runs elsewhere: $(cat "$EDIT_LOG")"
[ -z "$(find "$work" -name 'PWNED*')" ] ||
  fail "a shell ran a part of the file name"
echo "edit: ok"
