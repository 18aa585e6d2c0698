#!/usr/bin/env bash
# The real program run by a driver script: Alt+F7 opens Find Files, a search
# lists its hits under their directories and ends with the completion box,
# and Go To on a hit shows it in the pane, the cursor on the file.
# Usage: find_files_script_test.sh <program>
# Exits 77 (skipped) while no command opens the dialog yet.
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/drive/WORK/SUB" "$work/drive/OTHER"
printf 'r' >"$work/drive/WORK/REPORT.TXT"
printf 's' >"$work/drive/WORK/SUB/REPORTS.DOC"
printf 'o' >"$work/drive/OTHER/NOTES.TXT"
cat >"$work/script" <<'SCRIPT'
wait
key Alt+F7
wait
dialog
text 9064
settext 8105 report
button 1
wait
dialog
text 9001
button 1
wait
items 201
select 201 1
button 9061
wait
dialog
dump
exit
SCRIPT
out=$(QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/drive" PANTHEL_DRIVER="$work/script" \
  timeout 60 "$prog" 2>/dev/null)
fail() {
  echo "FAIL: $1" >&2
  echo "$out" >&2
  exit 1
}
dialogs=$(grep '^DIALOG ' <<<"$out")
mapfile -t d <<<"$dialogs"
if [ "${d[0]}" = "DIALOG none" ]; then
  echo "Find Files is not reachable from the keys yet: skipped"
  exit 77
fi
[ "${d[0]}" = "DIALOG 9060 Find Files" ] || fail "Alt+F7 opened ${d[0]}"
grep -qx 'TEXT 9064: C:\\' <<<"$out" || fail "the drive of the active pane is not chosen"
[[ ${d[1]} == "DIALOG 500"* ]] || fail "no completion box: ${d[1]}"
grep -qx 'TEXT 9001: Find files finished.' <<<"$out" || fail "the completion text"
grep -qx 'ITEM 0 0 C:\\WORK' <<<"$out" || fail "the heading of C:\\WORK"
grep -qx 'ITEM 1 0 REPORT.TXT' <<<"$out" || fail "the hit REPORT.TXT under its heading"
grep -qx 'ITEM 2 0 C:\\WORK\\SUB' <<<"$out" || fail "the heading of C:\\WORK\\SUB"
grep -qx 'ITEM 3 0 REPORTS.DOC' <<<"$out" || fail "the hit REPORTS.DOC"
grep -q 'NOTES' <<<"$(grep '^ITEM' <<<"$out")" && fail "a file that does not match is listed"
[ "${d[2]}" = "DIALOG none" ] || fail "Go To left the dialog open: ${d[2]}"
line=$(grep '^PANE left ' <<<"$out")
[[ $line == "PANE left path=C:\\WORK mode=1 "* ]] || fail "Go To: $line"
cursor=$(sed -n 's/.* cursor=\([0-9]*\) .*/\1/p' <<<"$line")
grep -Eq "^ENTRY $cursor .* REPORT\.TXT$" <<<"$out" || fail "the cursor is not on REPORT.TXT"
echo "find files through a driver script: ok"
