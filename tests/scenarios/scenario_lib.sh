# Shared by the scenario scripts: temporary drives C and D, a temporary
# home and profile, and the real program run with a driver script.
# Source it after `set -euo pipefail`; the program is "$prog".
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")  # the runs change directory
work=$(mktemp -d)
bg_pids=
trap '{ [ -z "$bg_pids" ] || kill $bg_pids 2>/dev/null; } || true; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/d" "$work/home"
out="$work/out.txt"

# run_program SCRIPT-TEXT [ARGUMENTS...]: the program, started in "$work/d"
# unless START names another directory, reads the script and writes the
# driver's output to "$out". An `exit` ends every script. The windows are
# offscreen unless PLATFORM names another Qt platform (PLATFORM_ENV: the
# settings it needs, such as WAYLAND_DISPLAY=...).
run_program() {
  printf '%s\nexit\n' "$1" >"$work/script.txt"
  shift
  # shellcheck disable=SC2086 # PLATFORM_ENV is a list of words
  (cd "${START:-$work/d}" && env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM="${PLATFORM:-offscreen}" ${PLATFORM_ENV:-} \
    PANTHEL_PROFILE="$work/home/user.ini" \
    PANTHEL_DRIVES="C=$work/c;D=$work/d${EXTRA_DRIVES:-}" PANTHEL_DRIVER="$work/script.txt" PANTHEL_DRIVER_OUT="$out" \
    timeout 60 "$prog" "$@" >"$work/stdout.txt" 2>&1) || fail "the program ended with status $?"
}

# start_xvfb: a virtual X display of its own (the server picks a free
# number); sets DISPLAY. Runs with PLATFORM=xcb use it.
start_xvfb() {
  command -v Xvfb >/dev/null || fail "Xvfb is missing (make setup installs it)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  bg_pids="$bg_pids $!"
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
}

fail() {
  echo "FAIL: $1"
  [ -f "$out" ] && cat "$out"
  exit 1
}

# expect LINE WHY: the driver output holds exactly that line.
expect() { grep -qxF -- "$1" "$out" || fail "$2 (no line: $1)"; }
# expect_re REGEX WHY: some line of the output matches the extended regex.
expect_re() { grep -qE -- "$1" "$out" || fail "$2 (no match: $1)"; }
# file_is PATH TEXT WHY: the file holds exactly TEXT (and a line break).
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ] || fail "$3 ($1 holds '$(cat "$1" 2>/dev/null)')"; }
gone() { [ ! -e "$1" ] || fail "$2 ($1 still exists)"; }
# nth_block N PREFIX: the Nth output block whose first line begins with
# PREFIX (fixed text), to the next line of another kind of block.
nth_block() {
  PREFIX=$2 awk -v n="$1" '
    index($0, ENVIRON["PREFIX"]) == 1 { k++; on = (k == n); if (on) print; next }
    on && /^(PANE|STATUS|DIALOG|VIEWER|TEXT|FOCUS|MENU|WINDOW|ITEM) / { on = 0 }
    on { print }' "$out"
}

# set_record_word OFFSET VALUE: stores the 16-bit VALUE at OFFSET of the
# configuration record in the profile (written before by Save
# Configuration), as one line of hexadecimal bytes.
set_record_word() {
  local ini="$work/home/user.ini"
  [ -f "$ini" ] || fail "no profile to change"
  awk -v off="$1" -v val="$2" '
    /^\[/ { app = $0 }
    app == "[The Panthel]" && /^The Panthel=hex:/ { sub(/^The Panthel=hex:/, ""); data = $0; inrec = 1; next }
    inrec && /^  / { sub(/^  /, ""); data = data $0; next }
    { if (inrec) { flush(); inrec = 0 } print }
    END { if (inrec) flush() }
    function flush(   n, b, i, line) {
      n = split(data, b, ",")
      if (b[n] == "") n--
      b[off + 1] = sprintf("%02x", val % 256)
      b[off + 2] = sprintf("%02x", int(val / 256))
      line = "The Panthel=hex:" b[1]
      for (i = 2; i <= n; i++) line = line "," b[i]
      print line
    }' "$ini" >"$ini.new" && mv "$ini.new" "$ini"
}
