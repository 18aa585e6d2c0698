#!/usr/bin/env bash
# The real program as a native Wayland client, under a headless Weston
# compositor of its own (a private runtime directory and socket): Make
# Directory chosen from the File menu by its keys (the menu drops down as a
# pop-up of the main window), then a file copied into the new directory
# with F5; both checked on disk. Skipped (77) only when Weston or Qt's
# Wayland platform is not installed, or Weston cannot start at all.
# Usage: <program>
set -euo pipefail
prog=$1
source "$(dirname "$0")/scenario_lib.sh"

skip() {
  echo "Wayland session skipped: $1"
  exit 77
}
command -v weston >/dev/null 2>&1 || skip "weston is not installed"
qt_plugins=$(find /usr/lib /usr/lib64 -path '*/qt6/plugins/platforms/libqwayland*.so' 2>/dev/null | head -n 1)
[ -n "$qt_plugins" ] || skip "Qt's Wayland platform (qt6-wayland) is not installed"

runtime="$work/wayland"
mkdir -m 700 "$runtime"
socket=panthel-test
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
bg_pids="$bg_pids $weston_pid"  # the compositor goes with the test, however it ends
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
  cat "$work/weston.log"
  skip "weston did not start"
fi

mkdir -p "$work/c/SRC"
echo alpha >"$work/c/SRC/A.TXT"
# The left pane lists C:\SRC, the right one D:\ (the start directory). The
# client finds the compositor by the socket's full path, so that its own
# runtime directory stays the test's.
PLATFORM=wayland PLATFORM_ENV="WAYLAND_DISPLAY=$runtime/$socket" START="$work/d" run_program "wait
key Alt+F
wait
key Down
key Down
key Down
key Down
key Down
key Enter
wait
dialog
type NEWDIR
key Enter
wait
key End
key F5
wait
dialog
text 6022
button 1
wait
dialog
dump" /F 'C:\SRC'
expect "DIALOG 6050 Make Directory" "the File menu's Make Directory does not open its dialog"
[ -d "$work/c/SRC/NEWDIR" ] || fail "NEWDIR was not made on the disk"
expect "DIALOG 6100 Copy Selected" "F5 does not open Copy Selected"
expect 'TEXT 6022: D:\' "the target is not the other pane's directory"
file_is "$work/d/A.TXT" alpha "the copy does not hold the file's data"
file_is "$work/c/SRC/A.TXT" alpha "the source is not kept"
expect_re '^ENTRY .* NEWDIR$' "NEWDIR is not listed"
expect_re '^ENTRY .* A\.TXT$' "the copy is not listed"
echo "Wayland session: ok"
