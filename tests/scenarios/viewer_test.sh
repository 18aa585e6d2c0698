#!/usr/bin/env bash
# The real program, driven by a driver script: F3 on a file opens the
# viewer window on it; Ctrl+Page Down shows the file's end, F4 its bytes,
# F7 finds a text, and Esc closes the viewer, leaving the file as it was.
# Usage: <program>
set -euo pipefail
prog=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/home"
for i in $(seq 1 200); do printf 'line %d\r\n' "$i"; done >"$work/c/NOTES.TXT"
printf 'the needle is here\r\n' >>"$work/c/NOTES.TXT"
before=$(md5sum <"$work/c/NOTES.TXT")
cat >"$work/script.txt" <<'SCRIPT'
wait
viewer
key F3
wait
viewer
key Ctrl+PageDown
viewer
key Ctrl+PageUp
key F4
viewer
key F4
key F7
type NEEDLE
button 1
wait
viewer
key Esc
wait
viewer
exit
SCRIPT
cd "$work"
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/c" \
  PANTHEL_DRIVER=script.txt PANTHEL_DRIVER_OUT=out.txt timeout 60 "$prog" >/dev/null 2>&1
failures=0
expect() {
  grep -qF -- "$1" out.txt || { echo "FAIL: no '$1' in:"; cat out.txt; failures=$((failures + 1)); }
}
[ "$(head -1 out.txt)" = "ERROR no viewer" ] || { echo "FAIL: a viewer before F3"; failures=$((failures + 1)); }
expect 'VIEWER "C:\NOTES.TXT" top=0'
expect 'ROW 1 line 1'
expect 'ROW 2 line 2'
expect 'the needle is here'
expect 'ROW 1 0      6c 69 6e 65 │ 20 31 0d 0a │ 6c 69 6e 65 │ 20 32 0d 0a   line 1..line 2..'
expect 'ROW 1 the needle is here'
[ "$(tail -1 out.txt)" = "ERROR no viewer" ] || { echo "FAIL: the viewer stayed open"; cat out.txt; failures=$((failures + 1)); }
[ "$(md5sum <"$work/c/NOTES.TXT")" = "$before" ] || { echo "FAIL: the file changed"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "viewer through a driver script: ok"
