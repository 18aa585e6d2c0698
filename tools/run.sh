#!/usr/bin/env bash
# Starts the program. Without a display, it starts on a virtual X display
# (Xvfb), saves a screenshot after a few seconds and says how to stop it.
set -u
prog=${1:-build/panthel}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$prog"
fi
num=99
while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
Xvfb ":$num" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
driver=$(mktemp)
# The virtual display goes with the program, however it ends.
prog_pid=
trap 'kill $prog_pid "$xvfb" 2>/dev/null; rm -f "$driver"' EXIT
trap 'exit 130' INT TERM
sleep 1
shot=${PANTHEL_SHOT:-$PWD/panthel-screen.png}
printf 'wait\nshot %s\n' "$shot" >"$driver"
echo "run: no display found; The Panthel runs on the virtual display :$num (Xvfb pid $xvfb)."
echo "run: a screenshot of its screen is saved to $shot."
echo "run: stop it with Ctrl+C, or: kill $xvfb"
DISPLAY=":$num" PANTHEL_DRIVER="$driver" "$prog" &
prog_pid=$!
wait "$prog_pid"
rc=$?
prog_pid=
exit $rc
