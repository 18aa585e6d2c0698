#!/usr/bin/env bash
# Paths typed as the host writes them, on the real program: a program
# given as "/dir/tool x y" or "~/bin/tool" in the Run dialog starts from
# the drive that holds it with its parameters; a file given so in the View
# and Edit name dialogs is viewed or edited. A host path no drive holds is
# refused, and the box names what was looked for. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/d/bin" "$work/home/bin" "$work/c/DOCS"
echo "the viewed text" >"$work/c/DOCS/READ.TXT"
echo notes >"$work/home/notes.txt"
cat >"$work/d/bin/tool" <<TOOL
#!/bin/sh
printf '%s\n' "\$@" >"$work/tool.args"
TOOL
cat >"$work/home/bin/hometool" <<TOOL
#!/bin/sh
echo ran >"$work/hometool.ran"
TOOL
cat >"$work/terminal" <<'TERMINAL'
#!/bin/sh
[ "$1" = -e ] && shift
exec "$@"
TERMINAL
cat >"$work/editor" <<EDITOR
#!/bin/sh
printf '%s\n' "\$@" >"$work/edited"
EDITOR
chmod +x "$work/d/bin/tool" "$work/home/bin/hometool" "$work/terminal" "$work/editor"
export PANTHEL_TERMINAL="$work/terminal" EDITOR="$work/editor" VISUAL="$work/editor"

# The home directory is drive H, so that "~/" lies on a drive.
EXTRA_DRIVES=";H=$work/home" run_program "wait
command 214
settext 9401 $work/d/bin/tool x y
button 1
wait
command 214
settext 9401 ~/bin/hometool
button 1
wait
command 214
settext 9401 /usr/bin/env
button 1
wait
dialog
text 9001
button 2
wait
command 214
settext 9401 $work/d/bin/missing
button 1
wait
text 9001
button 2
wait
command 217
settext 8105 $work/c/DOCS/READ.TXT
button 1
wait
viewer
key Esc
wait
command 217
settext 8105 /etc/hostname
button 1
wait
text 9001
button 2
wait
command 218
settext 8105 ~/notes.txt
button 1
wait
dialog" /F 'C:\'
for f in tool.args hometool.ran edited; do
  for _ in $(seq 1 100); do [ -s "$work/$f" ] && break; sleep 0.1; done  # sessions run detached
done
[ "$(cat "$work/tool.args" 2>/dev/null)" = "x
y" ] || fail "the tool typed as a host path did not get its parameters ($(cat "$work/tool.args" 2>/dev/null))"
[ -s "$work/hometool.ran" ] || fail "the tool typed as ~/bin/hometool did not run"
expect 'DIALOG 100 Error' "a program on no drive was not refused"
[ "$(grep -A1 -xF 'TEXT 9001: The application was not found. Please check the path name and try again.' "$out" |
  grep -cxF -e /usr/bin/env -e "$work/d/bin/missing")" = 2 ] ||
  fail "the not-found boxes do not name the programs looked for"
expect_re '^VIEWER ".*READ\.TXT' "the file typed as a host path was not viewed"
grep -q '^ROW 1 the viewed text' "$out" || fail "the viewer does not show the file's text"
grep -A1 -xF 'TEXT 9001: Path not found.' "$out" | grep -qxF /etc/hostname ||
  fail "a file on no drive was not refused naming it"
for _ in $(seq 1 100); do [ -s "$work/edited" ] && break; sleep 0.1; done
[ "$(cat "$work/edited" 2>/dev/null)" = "$work/home/notes.txt" ] ||
  fail "the file typed as ~/notes.txt was not edited ($(cat "$work/edited" 2>/dev/null))"
expect 'DIALOG none' "a box was left open"
echo "host paths: ok"
