#!/usr/bin/env bash
# A session of the first style on the real program: the user browses both
# panes, marks files with Insert, copies them with F5 and answers the
# overwrite questions one by one, moves a file with F6, makes a directory
# with F7, deletes a directory tree with F8 and marked files with Delete.
# Every step is checked on disk. Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"
mkdir -p "$work/c/SRC/SUB" "$work/c/SRC/OLD/DEEP" "$work/d/DST/IN"
echo alpha >"$work/c/SRC/A.TXT"
echo bravo >"$work/c/SRC/B.TXT"
echo charlie >"$work/c/SRC/C.TXT"
echo x >"$work/c/SRC/OLD/X.TXT"
echo y >"$work/c/SRC/OLD/DEEP/Y.TXT"
echo old >"$work/d/DST/A.TXT"
echo old >"$work/d/DST/B.TXT"
echo inside >"$work/d/DST/IN/I.TXT"

# The left pane lists C:\SRC: "..", OLD, SUB, A.TXT, B.TXT, C.TXT; the right
# one D:\DST, the start directory. A.TXT and B.TXT are marked and copied:
# No keeps the old A.TXT, Yes replaces B.TXT.
START="$work/d/DST" run_program "wait
status
key Down
key Down
key Down
key Insert
key Insert
status
key F5
dialog
text 6024
text 7403
text 6022
button 1
dialog
text 9001
button 7
dialog
text 9001
button 6
wait
dialog
dump" /F 'C:\SRC'
expect 'STATUS left drivebox="C:\SRC" status="12 bytes in 2 files selected" summary="20 bytes in 6 files"' \
  "the status line does not count the two marked files"
expect 'DIALOG 6100 Copy Selected' "F5 with marks does not open Copy Selected"
expect 'TEXT 6024: C:\SRC' "the copy dialog does not name the source directory"
expect 'TEXT 7403: 2 files ' "the copy dialog does not describe the marks"
expect 'TEXT 6022: D:\DST' "the copy dialog does not propose the other pane"
expect 'TEXT 9001: A file named D:\DST\A.TXT already exists.  Do you want to overwrite it?' "no question for A.TXT"
expect 'TEXT 9001: A file named D:\DST\B.TXT already exists.  Do you want to overwrite it?' "no question for B.TXT"
expect 'DIALOG none' "a dialog is left open after the copy"
file_is "$work/d/DST/A.TXT" old "No to the question overwrote A.TXT"
file_is "$work/d/DST/B.TXT" bravo "Yes to the question did not replace B.TXT"
file_is "$work/c/SRC/A.TXT" alpha "the copy changed its source"
file_is "$work/c/SRC/B.TXT" bravo "the copy changed its source"
expect_re '^PANE left path=C:\\SRC mode=1 .* marked_files=0 marked_dirs=0 marked_bytes=0$' \
  "the marks outlive the copy"
expect_re '^ENTRY [0-9]+ 6 .* 0 B\.TXT$' "the right pane does not show the new B.TXT"
[ -z "$(find "$work/d" -name '*.tmp*' -o -name '.*' -type f)" ] || fail "a temporary file is left behind"

# F6 on C.TXT (nothing marked) moves it to the other pane; F7 makes a
# directory; F8 on OLD with Include Subdirectories removes the tree after
# the questions (Yes to All for its files), in the order of the drive's
# listing: OLD, DEEP\Y.TXT, DEEP, then X.TXT.
START="$work/d/DST" run_program "wait
key End
key F6
dialog
text 7403
text 6022
button 1
wait
dialog
key F7
dialog
text 6024
type MADE
button 1
wait
dialog
key Home
key Down
key Down
key F8
dialog
text 7403
check 6023 1
button 1
dialog
text 9001
button 6
dialog
text 9001
button 9003
dialog
text 9001
button 6
wait
dialog
dump" /F 'C:\SRC'
expect 'DIALOG 6200 Move Selected' "F6 does not open Move Selected"
expect 'TEXT 7403: C.TXT' "the move dialog does not name the file under the cursor"
file_is "$work/d/DST/C.TXT" charlie "C.TXT did not arrive"
gone "$work/c/SRC/C.TXT" "the move left its source"
expect 'DIALOG 6050 Make Directory' "F7 does not open Make Directory"
[ -d "$work/c/SRC/MADE" ] || fail "F7 made no directory"
expect 'TEXT 7403: OLD' "the delete dialog does not name the directory"
expect 'TEXT 9001: Are you sure you want to remove the directory C:\SRC\OLD?' "no question for OLD"
# (An HPFS drive lists DEEP before X.TXT: Yes to All on DEEP's file
# answers for X.TXT too.)
expect 'TEXT 9001: Are you sure you want to delete C:\SRC\OLD\DEEP\Y.TXT?' "no question for the first file"
grep -qF 'delete C:\SRC\OLD\X.TXT?' "$out" && fail "Yes to All did not answer for the files after it"
expect 'TEXT 9001: Are you sure you want to remove the directory C:\SRC\OLD\DEEP?' "no question for DEEP"
gone "$work/c/SRC/OLD" "the directory tree was not removed"
expect 'DIALOG none' "a dialog is left open"
expect_re '^ENTRY [0-9]+ dir .* MADE$' "the new directory is not listed"
grep -q ' OLD$' <(sed -n '/^PANE left/,/^PANE right/p' "$out") && fail "OLD is still listed"

# In the right pane (Tab): Enter opens IN and ".." comes back to D:\DST
# with the cursor on IN; two files marked there are deleted with Delete
# after one Yes to All; the other pane's files stay.
START="$work/d/DST" run_program "wait
key Tab
focus
key Down
key Enter
wait
dump
key Home
key Enter
wait
dump
key Down
key Insert
key Insert
key Delete
dialog
text 7403
button 1
dialog
button 9003
wait
dialog
dump" /F 'C:\SRC'
expect 'FOCUS 271 #7' "Tab does not move to the right pane's list"
expect_re '^PANE right path=D:\\DST\\IN mode=1 .*count=2 ' "Enter does not open IN"
expect_re '^PANE right path=D:\\DST mode=1 .* cursor=1 ' "\"..\" does not come back to IN's row"
expect 'TEXT 7403: 2 files ' "the delete dialog does not describe the marks"
gone "$work/d/DST/A.TXT" "a marked file was not deleted"
gone "$work/d/DST/B.TXT" "a marked file was not deleted"
file_is "$work/d/DST/C.TXT" charlie "an unmarked file was deleted"
file_is "$work/d/DST/IN/I.TXT" inside "a directory's file was deleted"
file_is "$work/c/SRC/A.TXT" alpha "the other pane's file was deleted"
echo "file operations of the first style: ok"
