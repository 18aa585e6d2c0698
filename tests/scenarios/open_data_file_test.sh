#!/usr/bin/env bash
# Enter on a data file hands it to the desktop's opener (a stand-in
# xdg-open on PATH that records its arguments): the file arrives as one
# argument, a file URL naming exactly its bytes, and nothing in the name is
# run by a shell. Without an opener the program says the application was
# not found. A program file is still started, not opened. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC" "$work/bin" "$work/tools"
name='it'\''s "a" $(touch PWNED) `touch PWNED2` x.txt'
bad=$'bad\xffname.txt'
echo text >"$work/c/SRC/$name"
echo text >"$work/c/SRC/$bad"
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
{ echo "count=$#"; for a in "$@"; do echo "arg=$a"; done; } >>"$OPEN_LOG"
OPENER
chmod +x "$work/bin/xdg-open"
export OPEN_LOG="$work/open.log"
# The desktop's opener is reached through the window system's services,
# which a real display has and the offscreen backend lacks.
start_xvfb
export PLATFORM=xcb
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER

# file_url_is URL PATH: the URL is file:// and its percent escapes decode to
# the bytes of PATH.
file_url_is() {
  local url=$1 path=$2
  [ "${url#file://}" != "$url" ] || return 1
  local decoded
  decoded=$(printf '%b' "$(printf '%s' "${url#file://}" | sed 's/\\/\\\\/g; s/%\([0-9A-Fa-f][0-9A-Fa-f]\)/\\x\1/g')")
  [ "$decoded" = "$path" ]
}
wait_for_log() {
  for _ in $(seq 1 300); do [ "$(grep -c '^count=' "$OPEN_LOG" 2>/dev/null)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "the opener was not started $1 times: $(cat "$OPEN_LOG" 2>/dev/null)"
}

# The rows of C:\SRC after "..": the two files in the pane's order.
PATH="$work/bin:$PATH" run_program "wait
dump" /F 'C:\SRC'
rows=$(nth_block 1 "PANE left" | grep -c 'x.txt\|name.txt' || true)
[ "$rows" = 2 ] || fail "the pane does not list both files"
for row in 1 2; do
  PATH="$work/bin:$PATH" run_program "wait
$(for _ in $(seq $row); do echo 'key Down'; done)
key Enter
sleep 200
dialog" /F 'C:\SRC'
  expect 'DIALOG none' "Enter on a data file showed a box"
  wait_for_log "$row"
done
[ "$(grep -c '^count=1$' "$OPEN_LOG")" = 2 ] || fail "the opener got the name split: $(cat "$OPEN_LOG")"
urls=$(sed -n 's/^arg=//p' "$OPEN_LOG")
found_name=0 found_bad=0
while IFS= read -r url; do
  file_url_is "$url" "$work/c/SRC/$name" && found_name=1
  file_url_is "$url" "$work/c/SRC/$bad" && found_bad=1
done <<<"$urls"
[ $found_name = 1 ] || fail "the opener did not get the file with quotes and \$(): $urls"
[ $found_bad = 1 ] || fail "the opener did not get the bytes of a name that is not UTF-8: $urls"
[ -z "$(find "$work" -name 'PWNED*')" ] || fail "a shell ran a part of the file name"

# No opener on the path, or no desktop at all: the program's own message.
ln -s "$(command -v env)" "$(command -v timeout)" "$work/tools/"
PATH="$work/tools" run_program "wait
key Down
key Enter
wait
text 9001" /F 'C:\SRC'
expect 'TEXT 9001: The application was not found. Please check the path name and try again.' "no message without an opener"
PATH="$work/bin:$PATH" PLATFORM=offscreen run_program "wait
key Down
key Enter
wait
text 9001" /F 'C:\SRC'
expect 'TEXT 9001: The application was not found. Please check the path name and try again.' "no message without a desktop"
[ "$(grep -c '^count=' "$OPEN_LOG")" = 2 ] || fail "an opener was started without a desktop"
echo "open data file: ok"
