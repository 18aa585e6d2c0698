#!/usr/bin/env bash
# Runs every benchmark program given, each to its end even when another one
# fails, then names the programs that failed (a non-zero exit, a crash, or
# no end within PANTHEL_BENCH_TIMEOUT seconds, default 1800: a program
# waiting for an answer) and the lines that were not measured. Exit status
# 1 when any failed.
# Usage: run_all.sh PROGRAM...
set -u
limit=${PANTHEL_BENCH_TIMEOUT:-1800}
failed=()
unmeasured=0
for prog in "$@"; do
  name=$(basename "$prog")
  echo "== $name"
  out=$(mktemp)
  timeout --kill-after=10 "$limit" "$prog" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    failed+=("$name (no end within $limit s)")
  elif [ "$rc" -ne 0 ]; then
    failed+=("$name (exit $rc)")
  elif ! grep -q '^BENCH ' "$out"; then
    failed+=("$name (no BENCH line)")
  fi
  n=$(grep -c '^BENCH .*not measured' "$out")
  unmeasured=$((unmeasured + n))
  rm -f "$out"
done
echo "== $# benchmark programs run"
[ "$unmeasured" -gt 0 ] && echo "== $unmeasured BENCH line(s) not measured (see above)"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  exit 1
fi
echo "== every benchmark program finished"
