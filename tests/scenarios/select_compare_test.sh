#!/usr/bin/env bash
# Marking by pattern and by comparison on the real program, then copying
# the marks: Grey plus selects *.TXT, Grey minus takes B* away again;
# Compare marks in each pane the files the other lacks or holds older, and
# F5 brings the other pane up to date without touching its newer file.
# Checked on disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC" "$work/d/DST"
for f in A.TXT B.TXT C.DOC; do echo "left $f" >"$work/c/SRC/$f"; done
echo "left NEW.TXT" >"$work/c/SRC/NEW.TXT"
echo "right NEW.TXT" >"$work/d/DST/NEW.TXT"
echo "right OLD.TXT" >"$work/d/DST/OLD.TXT"
echo "left OLD.TXT" >"$work/c/SRC/OLD.TXT"
echo "right A.TXT" >"$work/d/DST/A.TXT"
echo "right ONLY.TXT" >"$work/d/DST/ONLY.TXT"
touch -d '2020-01-01 10:00' "$work/c/SRC/"* "$work/d/DST/"*
touch -d '2021-06-01 10:00' "$work/c/SRC/OLD.TXT" "$work/d/DST/NEW.TXT"

START="$work/d/DST" run_program "wait
key GreyPlus
dialog
text 6024
settext 6003 *.TXT
button 1
wait
status
key GreyMinus
dialog
settext 6003 B*
button 1
wait
status
command 302
wait
dump
key F5
dialog
text 7403
button 1
dialog
text 9001
button 6
wait
dialog
dump" /F 'C:\SRC'
expect 'DIALOG 6000 Select Files' "Grey plus does not open Select Files"
expect 'TEXT 6024: C:\SRC' "Select Files does not name the directory"
# A.TXT, B.TXT, NEW.TXT and OLD.TXT: 4 files of 11, 11, 13 and 13 bytes.
expect 'STATUS left drivebox="C:\SRC" status="48 bytes in 4 files selected" summary="59 bytes in 6 files"' \
  "*.TXT did not mark the four text files"
expect 'STATUS left drivebox="C:\SRC" status="37 bytes in 3 files selected" summary="59 bytes in 6 files"' \
  "B* did not take B.TXT away"
# Compare: on the left B.TXT, C.DOC (missing on the right) and OLD.TXT
# (newer); on the right ONLY.TXT and NEW.TXT. A.TXT has the same date.
left=$(nth_block 1 'PANE left ')
right=$(nth_block 1 'PANE right ')
for f in B.TXT C.DOC OLD.TXT; do grep -q " 1 $f\$" <<<"$left" || fail "Compare did not mark $f on the left"; done
for f in A.TXT NEW.TXT; do grep -q " 0 $f\$" <<<"$left" || fail "Compare marked $f on the left"; done
for f in ONLY.TXT NEW.TXT; do grep -q " 1 $f\$" <<<"$right" || fail "Compare did not mark $f on the right"; done
grep -q " 0 A\.TXT\$" <<<"$right" || fail "Compare marked A.TXT on the right"
expect 'TEXT 7403: 3 files ' "the copy does not take the three compared files"
file_is "$work/d/DST/B.TXT" "left B.TXT" "B.TXT was not copied"
file_is "$work/d/DST/C.DOC" "left C.DOC" "C.DOC was not copied"
expect_re '^TEXT 9001: A file named D:\\DST\\OLD\.TXT already exists\.' "no question before OLD.TXT is replaced"
file_is "$work/d/DST/OLD.TXT" "left OLD.TXT" "the newer OLD.TXT did not replace the older one"
expect 'DIALOG none' "a dialog is left open"
file_is "$work/d/DST/NEW.TXT" "right NEW.TXT" "the right pane's newer file was touched"
file_is "$work/d/DST/A.TXT" "right A.TXT" "a file that was not marked was copied"
echo "select, compare and copy: ok"
