#!/usr/bin/env bash
# The real program run by driver scripts on a fixture drive: the
# Configuration dialog switches to the second style and back without a
# restart (menus, keys and panes exchanged), and Save Configuration writes
# the style to the profile, where the next start finds it.
# Usage: style_switch_script_test.sh <program>
set -euo pipefail
prog=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/drive/WORK/SUB" "$work/drive/OTHER"
printf 'a' >"$work/drive/WORK/ONE.TXT"

run() {
  QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/drive" PANTHEL_DRIVER="$1" \
    timeout 60 "$prog" /F 'C:\WORK' 2>/dev/null
}
fail() {
  echo "FAIL: $1" >&2
  echo "$out" >&2
  exit 1
}

# First start: the first style; to the second style, a key of its table,
# back to the first, a key of that table, to the second again and saved.
cat >"$work/first" <<'SCRIPT'
wait
menu 102
command 401
dialog
check 7013 1
button 1
wait
dialog
menu 802
menu 102
dump
key F5
wait
dialog
command 401
check 7010 1
button 1
wait
menu 102
menu 802
dump
key F5
wait
dialog
button 2
wait
command 401
check 7013 1
button 1
wait
command 403
wait
exit
SCRIPT
out=$(run "$work/first")
mapfile -t dialogs < <(grep '^DIALOG ' <<<"$out")
[ "${dialogs[0]}" = "DIALOG 7000 Configuration" ] || fail "the Configuration dialog: ${dialogs[0]}"
[ "${dialogs[1]}" = "DIALOG none" ] || fail "the dialog stays open: ${dialogs[1]}"
[ "${dialogs[2]}" = "DIALOG none" ] || fail "F5 of the second style refreshes: ${dialogs[2]}"
[[ ${dialogs[3]} =~ ^DIALOG\ 6(020|100)\  ]] || fail "F5 of the first style copies: ${dialogs[3]}"
mapfile -t menus < <(grep '^MENU \|^ERROR no menu' <<<"$out")
[[ ${menus[0]} =~ ^MENU\ 102\  ]] || fail "menu 1 at the start: ${menus[0]}"
[[ ${menus[1]} =~ ^MENU\ 802\  ]] || fail "menu 2 after the switch: ${menus[1]}"
[ "${menus[2]}" = "ERROR no menu item 102" ] || fail "menu 1 gone: ${menus[2]}"
[[ ${menus[3]} =~ ^MENU\ 102\  ]] || fail "menu 1 back: ${menus[3]}"
[ "${menus[4]}" = "ERROR no menu item 802" ] || fail "menu 2 gone: ${menus[4]}"
mapfile -t panes < <(grep '^PANE ' <<<"$out")
[[ ${panes[0]} =~ ^PANE\ left\ path=C:\\WORK\ mode=3\  ]] || fail "the left pane shows the tree: ${panes[0]}"
[[ ${panes[1]} =~ ^PANE\ right\ .*mode=1\  ]] || fail "the right pane lists files: ${panes[1]}"
[[ ${panes[2]} =~ ^PANE\ left\ .*mode=1\  ]] || fail "the left pane lists files again: ${panes[2]}"
[[ ${panes[3]} =~ ^PANE\ right\ .*mode=1\  ]] || fail "the right pane lists files again: ${panes[3]}"
grep -q '^\[The Panthel\]$' "$work/home/user.ini" || fail "no configuration in the profile"

# Second start: the saved second style; back to the first and saved.
cat >"$work/second" <<'SCRIPT'
wait
menu 802
dump
command 401
check 7010 1
button 1
wait
command 403
wait
exit
SCRIPT
out=$(run "$work/second")
grep -q '^MENU 802 ' <<<"$out" || fail "the second start is in the second style"
grep -q '^PANE left .*mode=3 ' <<<"$out" || fail "the second start shows the tree on the left"

# Third start: the first style again.
printf 'wait\nmenu 102\ndump\nexit\n' >"$work/third"
out=$(run "$work/third")
grep -q '^MENU 102 ' <<<"$out" || fail "the third start is in the first style"
grep -q '^PANE left .*mode=1 ' <<<"$out" || fail "the third start lists files on the left"
echo "style switch through driver scripts: ok"
