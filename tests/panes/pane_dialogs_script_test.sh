#!/usr/bin/env bash
# The real program run by a driver script on a fixture drive: the Filter,
# File Details and Information dialogs of both panes, as the menu commands
# of the first style open them.
# Usage: pane_dialogs_script_test.sh <program>
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/drive/WORK/SUB" "$work/drive/OTHER"
printf 'a' >"$work/drive/WORK/ONE.TXT"
printf 'bb' >"$work/drive/WORK/TWO.DOC"
printf 'ccc' >"$work/drive/WORK/RUN.EXE"
cat >"$work/script" <<'SCRIPT'
wait
command 109
dialog
settext 8006 *.TXT
button 1
wait
command 509
check 8003 1
button 1
wait
dump
command 110
dialog
check 8107 0
button 1
wait
command 112
wait
dialog
text 8106
command 521
wait
dialog
text 8106
button 2
wait
windows
command 112
wait
button 2
wait
windows
exit
SCRIPT
out=$(QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/drive" PANTHEL_DRIVER="$work/script" \
  timeout 60 "$prog" /F 'C:\WORK' 2>/dev/null)
fail() {
  echo "FAIL: $1" >&2
  echo "$out" >&2
  exit 1
}
grep -q '^DIALOG 8000 Filter$' <<<"$out" || fail "the Filter dialog"
grep -q '^PANE left path=C:\\WORK mode=1 sort=0 filter=2 ' <<<"$out" || fail "the left pane's custom filter"
grep -q '^ENTRY [0-9]* 1 .* ONE\.TXT$' <<<"$out" || fail "ONE.TXT listed"
grep -q ' TWO\.DOC$' <<<"$out" && fail "TWO.DOC is filtered out"
grep -q '^PANE right path=C:\\ mode=1 sort=0 filter=1 ' <<<"$out" || fail "the right pane's program filter"
grep -q '^DIALOG 8050 File Details$' <<<"$out" || fail "the File Details dialog"
mapfile -t infos < <(grep '^DIALOG 400 ' <<<"$out")
[ "${#infos[@]}" = 2 ] || fail "an Information dialog for each pane"
mapfile -t lines < <(grep '^TEXT 8106: ' <<<"$out")
[ "${lines[0]}" = 'TEXT 8106: \WORK' ] || fail "the left pane's directory: ${lines[0]}"
[ "${lines[1]}" = 'TEXT 8106: \' ] || fail "the right pane's directory: ${lines[1]}"
# The first listing follows the right dialog's Close, the second the left's.
open=$(grep -c '^WINDOW .* 400 visible=1 ' <<<"$out" || true)
[ "$open" = 1 ] || fail "Close ends each pane's Information dialog"
echo "pane dialogs through a driver script: ok"
