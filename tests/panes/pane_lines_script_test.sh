#!/usr/bin/env bash
# The real program run by a driver script on fixture drives: the rows as
# dump prints them, the status line as marks are added from the keyboard,
# the drive box with the filters, a tree pane with its information dialog,
# and a screenshot of both panes kept for review.
# Usage: pane_lines_script_test.sh <program> <artefact directory>
set -euo pipefail
prog=$1
artefacts=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/drive/WORK/SUB" "$artefacts"
artefacts=$(cd "$artefacts" && pwd)
rm -f "$artefacts/panes_script.png"
printf 'a' >"$work/drive/WORK/ONE.TXT"
head -c 1234567 /dev/zero >"$work/drive/WORK/BIG.BIN"
touch -d '1993-01-05 09:05' "$work/drive/WORK/ONE.TXT"
touch -d '2003-12-21 18:02' "$work/drive/WORK/BIG.BIN"
chmod a-w "$work/drive/WORK/ONE.TXT"
cat >"$work/script" <<SCRIPT
wait
status
key Down
key Down
key Insert
status
key Insert
status
dump
shot $artefacts/panes_script.png
command 109
check 8005 1
settext 8006 *.TXT
button 1
wait
status
command 109
check 8003 1
button 1
wait
status
command 503
wait
status
command 521
wait
text 404
text 403
text 8106
button 2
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
mapfile -t lines < <(grep '^STATUS left ' <<<"$out")
[[ ${lines[0]} =~ ^STATUS\ left\ drivebox=\"C:\\WORK\"\ status=\"[0-9]{1,3}(,[0-9]{3})*\ bytes\ free\"\ summary=\"\"$ ]] ||
  fail "free space: ${lines[0]}"
[ "${lines[1]}" = 'STATUS left drivebox="C:\WORK" status="1,234,567 bytes in 1 file selected" summary="1,234,568 bytes in 4 files"' ] ||
  fail "one file marked: ${lines[1]}"
[ "${lines[2]}" = 'STATUS left drivebox="C:\WORK" status="1,234,568 bytes in 2 files selected" summary="1,234,568 bytes in 4 files"' ] ||
  fail "two files marked: ${lines[2]}"
[[ ${lines[3]} =~ ^STATUS\ left\ drivebox=\"C:\\WORK\\\*\.TXT\"\  ]] || fail "the custom filter: ${lines[3]}"
[[ ${lines[4]} =~ ^STATUS\ left\ drivebox=\"C:\\WORK\<Programs\>\"\  ]] || fail "the program filter: ${lines[4]}"
# With the right pane a tree: the left pane's summary line, the tree pane's
# free space, and the left pane's filter in the tree pane's drive box.
[[ ${lines[5]} =~ ^STATUS\ left\ drivebox=.*\ status=\"\ \"\ summary=\"[0-9,]+\ bytes\ in\ [0-9]+\ files?\"$ ]] ||
  fail "the file pane beside a tree: ${lines[5]}"
right=$(grep '^STATUS right ' <<<"$out" | tail -1)
[[ $right =~ ^STATUS\ right\ drivebox=\"C:\\WORK\<Programs\>\"\ status=\"[0-9,]+\ bytes\ free\" ]] ||
  fail "the tree pane: $right"
# The tree pane's information: its drive's figures, the file pane's counts.
grep -Eq '^TEXT 404: [0-9]{1,3}(,[0-9]{3})* bytes free$' <<<"$out" || fail "the information's free space"
grep -q '^TEXT 403: 2 files use 0 bytes in$' <<<"$out" || fail "the information's counts"
grep -q "^TEXT 8106: \\\\WORK$" <<<"$out" || fail "the information's path"
grep -q '^PANE left path=C:\\WORK mode=1 .* marked_files=2 marked_dirs=0 marked_bytes=1234568$' <<<"$out" ||
  fail "the left pane's marks"
grep -Eq '^ENTRY [0-9]+ 1 1/05/93 9:05 r-- 1 ONE\.TXT$|^ENTRY [0-9]+ 1 1/05/93 9:05 r--a 1 ONE\.TXT$' <<<"$out" ||
  fail "the row of ONE.TXT"
grep -Eq '^ENTRY [0-9]+ 1234567 12/21/03 18:02 ---[-a] 1 BIG\.BIN$' <<<"$out" || fail "the row of BIG.BIN"
[ -s "$artefacts/panes_script.png" ] || fail "no screenshot"
grep '^STATUS' <<<"$out"
echo "pane lines through a driver script: ok"
