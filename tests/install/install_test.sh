#!/usr/bin/env bash
# Installs the built program into a temporary DESTDIR, checks the tree it
# lays out, starts the installed command with a driver script, and
# uninstalls it again. Usage: install_test.sh <build dir> <source dir>
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
manifest=$build/install_manifest.txt
saved=
if [ -e "$manifest" ]; then saved=$work/manifest.saved; cp "$manifest" "$saved"; fi
cleanup() {
  if [ -n "$saved" ]; then cp "$saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$src/tests/install/layout.sh"

dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /opt/panthel >/dev/null

actual=$(actual_tree "$dest/opt/panthel")
[ "$actual" = "$(expected_tree)" ] || fail "installed tree differs:
$actual"

[ -L "$dest/opt/panthel/bin/panthel" ] || fail "bin/panthel is not a link"
[ "$(readlink -f "$dest/opt/panthel/bin/panthel")" = "$(readlink -f "$dest/opt/panthel/lib/panthel/panthel")" ] ||
  fail "bin/panthel does not lead to the program"
for shim in CMD.EXE E.EXE; do
  [ -x "$dest/opt/panthel/lib/panthel/shims/$shim" ] || fail "shim $shim is not executable"
done
desktop=$dest/opt/panthel/share/applications/panthel.desktop
grep -qx 'Exec=panthel' "$desktop" || fail "desktop entry: no Exec=panthel"
grep -qx 'Icon=panthel' "$desktop" || fail "desktop entry: no Icon=panthel"
grep -q '^Categories=.*FileManager;' "$desktop" || fail "desktop entry: not a FileManager"
for size in 16 48 256; do
  png=$dest/opt/panthel/share/icons/hicolor/${size}x${size}/apps/panthel.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
  # The PNG header holds width and height as 32-bit big-endian numbers.
  dims=$(dd if="$png" bs=1 skip=16 count=8 2>/dev/null | od -An -tu1 | tr -s ' ')
  want=" 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
  [ "$dims" = "$want" ] || fail "$png is not ${size}x${size}:$dims"
done

# The installed command starts from its place and runs a driver script,
# with a drive table that maps only a home directory: its own files (the
# help library, the shims) lie on no drive of it.
mkdir -p "$work/home" "$work/config"
echo hello >"$work/home/README.TXT"
printf 'wait\ndump\nexit\n' >"$work/script"
run_installed() {
  (cd "$work" && env -i PATH=/usr/bin:/bin ${FONTCONFIG_FILE:+FONTCONFIG_FILE="$FONTCONFIG_FILE"} HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen PANTHEL_PROFILE="$work/user.ini" \
    PANTHEL_DRIVES="C=$work/home" "$@" timeout 60 "$dest/opt/panthel/bin/panthel" 2>&1)
}
out=$(run_installed PANTHEL_DRIVER="$work/script") || fail "the installed program failed: $out"
grep -q '^PANE left path=C:' <<<"$out" || fail "no pane dump from the installed program: $out"
grep -q 'README.TXT' <<<"$out" || fail "the installed program did not list its drive: $out"
grep -q 'path=[D-Z]:' <<<"$out" && fail "a pane shows a drive the table does not map: $out"

# Its help library and its default editor shim are found beside it: F1
# opens the help window; F4 hands the file to E.EXE, which starts the
# user's $VISUAL (a recorder here) in the terminal (a stand-in that runs
# what follows its -e).
cat >"$work/terminal" <<'TERM'
#!/bin/sh
[ "$1" = -e ] && shift
exec "$@"
TERM
cat >"$work/visual" <<VIS
#!/bin/sh
printf '%s\n' "\$@" > "$work/edited"
VIS
chmod +x "$work/terminal" "$work/visual"
printf 'wait\nkey F1\nwait\nwindows\nkey Esc\nwait\ncommand 602\nwait\nwindows\nkey Esc\nwait\nkey F4\nwait\nexit\n' >"$work/script2"
out=$(run_installed PANTHEL_TERMINAL="$work/terminal" VISUAL="$work/visual" PANTHEL_DRIVER="$work/script2") ||
  fail "the installed program failed: $out"
[ "$(grep -c '^WINDOW .*"Help for The Panthel' <<<"$out")" = 2 ] ||
  fail "F1 and the help index did not both open the help window: $out"
for _ in $(seq 300); do [ -s "$work/edited" ] && break; sleep 0.1; done
# (A full DOS path given to a started program arrives as its host path.)
[ "$(cat "$work/edited" 2>/dev/null)" = "$work/home/README.TXT" ] ||
  fail "the editor shim did not receive the file: $(cat "$work/edited" 2>/dev/null)"

cmake -DMANIFEST="$manifest" -DDESTDIR="$dest" -P "$src/cmake/uninstall.cmake" >/dev/null
left=$(cd "$dest" && find . \( -type f -o -type l \))
[ -z "$left" ] || fail "uninstall left files: $left"
[ ! -e "$dest/opt/panthel/lib/panthel" ] || fail "uninstall left the program's directory"
echo "$out" | head -3
echo "install tree, installed start and uninstall: ok"
