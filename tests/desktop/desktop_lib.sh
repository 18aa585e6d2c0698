# Shared by the desktop sessions: a virtual X server of their own (with the
# openbox window manager when WM=openbox), the real program on temporary
# drives, home and profile, given real input through XTEST (xdotool) and
# asked for its state through a driver pipe. Source it after
# `set -euo pipefail` with prog (the program) and probe (screen_probe) set.
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make setup installs it)"; exit 1; }
done
[ "${WM:-none}" = none ] || command -v "$WM" >/dev/null || { echo "FAIL: $WM is missing (make setup installs it)"; exit 1; }
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
work=$(mktemp -d)
pids=()
cleanup() {
  exec 7>&- 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/c" "$work/d" "$work/home"
chmod 700 "$work/home"
out="$work/out.txt"
echo 0 >"$work/marker"
session=${session:-session}

# fail WHY: also from inside $(...), whose exit ends the session through
# `set -e`; the message goes to standard error for that reason.
fail() {
  {
    echo "FAIL ($session, WM=${WM:-none}): $1"
    [ -n "${ppid:-}" ] && [ -e "$out" ] && { echo "--- driver output:"; tail -20 "$out"; }
    [ -s "$work/stdout.txt" ] && { echo "--- the program's output:"; tail -20 "$work/stdout.txt"; }
    [ -n "${DISPLAY:-}" ] && XDG_RUNTIME_DIR="$work/home" "$probe" shot "${TMPDIR:-/tmp}/panthel-desktop-failure-$$.png" &&
      echo "screen: ${TMPDIR:-/tmp}/panthel-desktop-failure-$$.png"
  } >&2
  exit 1
}

# A display number no other server holds (never :0 or :99); a start that
# fails on a loaded machine is tried again on another number.
start_display() {
  local n try
  for try in $(seq 20); do
    n=$((100 + (RANDOM + $$ + try * 37) % 900))
    [ "$n" = 99 ] && continue
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    rm -f "$work/displayfd"
    Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
    local x=$!
    for _ in $(seq 200); do
      [ -s "$work/displayfd" ] && break
      kill -0 "$x" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$work/displayfd" ] && kill -0 "$x" 2>/dev/null; then
      pids+=("$x")
      export DISPLAY=":$n"
      return 0
    fi
    kill "$x" 2>/dev/null || true
  done
  fail "Xvfb did not start"
}

start_wm() {
  [ "${WM:-none}" = none ] && return 0
  HOME="$work/home" "$WM" >/dev/null 2>&1 &
  pids+=("$!")
  # The manager is at work once it names itself on the root window.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "$WM did not start"
}

# start_program [ARGUMENTS...]: the program, started in "$work/c" unless
# START names another directory, reads driver commands from a pipe that this
# shell holds open on descriptor 7.
start_program() {
  mkfifo "$work/driver"
  (cd "${START:-$work/c}" && exec env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" \
    QT_QPA_PLATFORM=xcb PANTHEL_PROFILE="$work/home/user.ini" PANTHEL_DRIVES="C=$work/c;D=$work/d" \
    PANTHEL_DRIVER="$work/driver" PANTHEL_DRIVER_OUT="$out" "$prog" "$@" >"$work/stdout.txt" 2>&1) &
  ppid=$!
  pids+=("$ppid")
  exec 7<>"$work/driver"
  drv wait >/dev/null
  wait_active 1 "the main window"
}

# drv COMMAND...: runs driver commands once the program is idle and prints
# what they printed.
drv() {
  # Counted in a file: drv also runs inside $(...).
  local marker
  marker=$(($(cat "$work/marker") + 1))
  echo "$marker" >"$work/marker"
  local from
  from=$( (wc -l <"$out") 2>/dev/null || echo 0)
  { printf '%s\n' "$@"; printf 'echo @@%s\n' "$marker"; } >&7
  local i
  for i in $(seq 1500); do
    grep -qx "@@$marker" "$out" 2>/dev/null && break
    kill -0 "$ppid" 2>/dev/null || fail "the program ended (driver: $*)"
    sleep 0.02
  done
  grep -qx "@@$marker" "$out" || fail "no answer from the driver to: $*"
  tail -n +"$((from + 1))" "$out" | sed "/^@@$marker\$/,\$d"
}

# Real input, through the X server's XTEST extension.
key() { xdotool key --delay 30 "$@"; }
typed() { xdotool type --delay 30 -- "$1"; }
x_click() { xdotool mousemove --sync "$1" "$2" click "${3:-1}"; }

# until_drv REGEX COMMAND...: repeats the commands (after the program is
# idle) until their output matches the extended regex; up to 10 s.
until_drv() {
  local re=$1 got
  shift
  for _ in $(seq 100); do
    got=$(drv wait "$@")
    grep -aqE -- "$re" <<<"$got" && { printf '%s\n' "$got"; return 0; }
    sleep 0.1
  done
  fail "never got /$re/ from: $* (last: $got)"
}

# The program's own CPU time in clock ticks (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$ppid/stat"; }

# wait_active ID WHAT: waits until window ID (a frame or dialog template id)
# is the program's active window, then checks the desktop: the screen shows
# the window as it has drawn itself, over every other; the X focus lies on
# that window's host window and the window manager names it active; and for
# the next 0.6 s, while nobody gives input, the focus stays there and the
# program uses no CPU (the blinking cursor's timer aside).
wait_active() {
  local id=$1 what=$2 line host rect
  line=$(until_drv "^ACTIVE $id " active)
  line=$(grep '^ACTIVE ' <<<"$line")
  host=$(sed -E 's/.* host=([0-9]+) .*/\1/' <<<"$line")
  rect=$(sed -E 's/.* rect=([-0-9,]+) .*/\1/' <<<"$line")
  check_screen "$rect" "$what"
  check_focus "$host" "$what"
  check_settled "$host" "$what"
  echo "ok: $what"
}

# The X focus is the host window and the window manager says so.
check_focus() {
  local host=$1 what=$2 f a
  for _ in $(seq 100); do
    f=$(xdotool getwindowfocus 2>/dev/null || echo none)
    [ "$f" = "$host" ] && break
    sleep 0.05
  done
  [ "$f" = "$host" ] ||
    fail "$what: the X focus is on $f ($(xdotool getwindowfocus getwindowname 2>/dev/null)), not on its window $host"
  [ "${WM:-none}" = none ] && return 0
  for _ in $(seq 100); do
    a=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -nE 's/.*# (0x[0-9a-f]+).*/\1/p')
    [ -n "$a" ] && [ "$((a))" = "$host" ] && return 0
    sleep 0.05
  done
  fail "$what: the window manager names $a active, not $host"
}

# Idle and still: over 0.6 s the program uses at most 2 clock ticks (20 ms;
# windows that chase the focus take 35% and more) and the focus does not
# move. A first try may still see the last repaint: three tries.
check_settled() {
  local host=$1 what=$2 a b f
  for _ in 1 2 3; do
    a=$(cpu_ticks)
    for _ in 1 2 3 4 5 6; do
      sleep 0.1
      f=$(xdotool getwindowfocus 2>/dev/null || echo none)
      [ "$f" = "$host" ] || fail "$what: the focus moved on to $f by itself"
    done
    b=$(cpu_ticks)
    [ $((b - a)) -le 2 ] && return 0
  done
  fail "$what: the idle program used $((b - a)) clock ticks of CPU in 0.6 s"
}

# The screen shows the active window as it has drawn itself: at most 2% of
# its pixels differ (the blinking text cursor).
check_screen() {
  local rect=$1 what=$2 x y cx cy got n total
  IFS=, read -r x y cx cy <<<"$rect"
  for _ in $(seq 50); do
    drv "active $work/active.png" >/dev/null
    got=$(XDG_RUNTIME_DIR="$work/home" "$probe" compare "$x" "$y" "$work/active.png")
    n=$(awk '{print $2}' <<<"$got")
    total=$(awk '{print $4}' <<<"$got")
    [ $((n * 50)) -le "$total" ] && return 0
    sleep 0.1
  done
  fail "$what: the screen does not show the window as drawn ($got at $rect)"
}

# The PM focus and the pane dump, for checks of the keyboard's effect.
dump_line() { drv wait dump | grep -E "$1"; }
