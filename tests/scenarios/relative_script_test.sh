#!/usr/bin/env bash
# The real program reads a driver script and writes its output under the
# names given relative to the directory it was started in, although its
# working directory follows its current drive. Usage: <program>
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/start" "$work/drive/SUB" "$work/home"
echo hello >"$work/drive/SUB/NOTE.TXT"
printf 'wait\nkey Enter\nwait\ndump\nexit\n' >"$work/start/script.txt"
cd "$work/start"
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/drive" \
  PANTHEL_DRIVER=script.txt PANTHEL_DRIVER_OUT=out.txt timeout 60 "$prog" >/dev/null 2>&1
grep -q '^PANE left path=C:\\SUB ' out.txt || { echo "FAIL: no dump after entering SUB:"; cat out.txt; exit 1; }
grep -q 'NOTE.TXT$' out.txt || { echo "FAIL: SUB's file not listed:"; cat out.txt; exit 1; }
echo "relative driver script: ok"
