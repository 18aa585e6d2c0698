#!/usr/bin/env bash
# On a virtual X display, the main window carries the program's window
# class and its icon, so the task bar groups its windows under its icon.
# Usage: window_class_test.sh <program>
set -euo pipefail
prog=$1
command -v Xvfb >/dev/null && command -v xprop >/dev/null || { echo "Xvfb or xprop missing" >&2; exit 1; }
work=$(mktemp -d)
# A virtual display on a number no other server holds; a start that fails
# on a loaded machine is tried again on the next number.
xvfb=
pid=
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
num=
for n in $(seq $((500 + $$ % 300)) $((519 + $$ % 300))); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null; then num=$n; break; fi
  kill "$xvfb" 2>/dev/null
done
[ -n "$num" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
mkdir -p "$work/home" "$work/drive"
printf 'wait\n' >"$work/script"
DISPLAY=":$num" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" PANTHEL_PROFILE="$work/home/user.ini" \
  PANTHEL_DRIVES="C=$work/drive" PANTHEL_DRIVER="$work/script" "$prog" >/dev/null 2>&1 &
pid=$!
# The window's class and icon are properties the program sets after the
# window appears: wait for both, up to 30 s.
class= icon=
for _ in $(seq 300); do
  win=$(DISPLAY=":$num" xwininfo -root -tree 2>/dev/null | awk '/"The Panthel":/ {print $1; exit}')
  if [ -n "$win" ]; then
    class=$(DISPLAY=":$num" xprop -id "$win" WM_CLASS 2>/dev/null)
    icon=$(DISPLAY=":$num" xprop -id "$win" _NET_WM_ICON 2>/dev/null | head -2)
    [ "$class" = 'WM_CLASS(STRING) = "panthel", "panthel"' ] && grep -q 'Icon (32 x 32)' <<<"$icon" && break
  fi
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no main window appeared" >&2; exit 1; }
[ "$class" = 'WM_CLASS(STRING) = "panthel", "panthel"' ] || { echo "FAIL: $class" >&2; exit 1; }
grep -q 'Icon (32 x 32)' <<<"$icon" || { echo "FAIL: no 32x32 icon: $icon" >&2; exit 1; }
echo "window class and icon: ok"
