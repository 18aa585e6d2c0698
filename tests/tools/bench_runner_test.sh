#!/usr/bin/env bash
# The runner of make bench: a program that fails or crashes does not stop
# the ones after it, and the summary names each that failed, and the lines
# not measured. Usage: bench_runner_test.sh RUNNER
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\necho "BENCH first: 1.000 ms"\n' >"$work/first"
printf '#!/bin/sh\necho "BENCH broken: not measured: wrong count"\nexit 3\n' >"$work/broken"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$work/crash"
printf '#!/bin/sh\necho "nothing"\n' >"$work/silent"
printf '#!/bin/sh\necho "BENCH waits: 1.000 ms"\nexec sleep 600\n' >"$work/waits"
printf '#!/bin/sh\necho "BENCH last: ours 1.0 s, reference 1.0 s, ratio 1.000"\n' >"$work/last"
chmod +x "$work"/*
out=$(PANTHEL_BENCH_TIMEOUT=2 "$runner" "$work/first" "$work/broken" "$work/crash" "$work/silent" "$work/waits" \
  "$work/last" 2>&1)
rc=$?
failures=0
expect() {
  grep -qF -- "$1" <<<"$out" || { echo "FAIL: no '$1' in:"; echo "$out"; failures=$((failures + 1)); }
}
[ "$rc" -eq 1 ] || { echo "FAIL: exit $rc, expected 1"; failures=$((failures + 1)); }
expect "BENCH first: 1.000 ms"
expect "BENCH last: ours 1.0 s"
expect "broken (exit 3)"
expect "crash (exit"
expect "silent (no BENCH line)"
expect "waits (no end within 2 s)"
expect "1 BENCH line(s) not measured"
grep -q "first (" <<<"$out" && { echo "FAIL: first named as failed"; failures=$((failures + 1)); }
out=$("$runner" "$work/first" "$work/last" 2>&1) || { echo "FAIL: passing programs fail: $out"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "the bench runner runs every program and names the failures"
[ "$failures" -eq 0 ]
