#!/usr/bin/env bash
# The real program makes a directory (F7) through its file-system calls,
# and a second one of the same name is refused with the error box of those
# calls, answered by the user; the directory is on the disk and listed.
# Usage: <program>
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/drive/OLD" "$work/home"
printf '%s\n' wait 'key F7' wait 'type NEWDIR' 'key Enter' wait \
  'key F7' wait 'type NEWDIR' 'key Enter' wait dialog 'key Enter' wait dialog dump exit >"$work/script.txt"
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/drive" \
  PANTHEL_DRIVER="$work/script.txt" PANTHEL_DRIVER_OUT="$work/out.txt" timeout 60 "$prog" >/dev/null 2>&1
fail() {
  echo "FAIL: $1"
  cat "$work/out.txt"
  exit 1
}
[ -d "$work/drive/NEWDIR" ] || fail "NEWDIR was not made on the disk"
[ "$(sed -n 1p "$work/out.txt")" = "DIALOG 700 Error" ] || fail "the second NEWDIR was not refused with the error box"
[ "$(sed -n 2p "$work/out.txt")" = "DIALOG none" ] || fail "the error box did not close on Enter"
grep -q '^ENTRY .* NEWDIR$' "$work/out.txt" || fail "NEWDIR is not listed"
echo "make directory: ok"
