#!/bin/sh
# bench/run.sh, cut short (one run of each figure, 1 s of idling), prints
# its one table: every figure with two numbers and a verdict. Whether the
# figures meet their targets is for a full run to say. The browser
# edition's rows are left out (BENCH_WEB=0): they build a tree of their own.
#   table_test.sh BUILD_DIR
set -eu
. "$(dirname "$0")/../../tests/support/needs.sh"
needs Xvfb xvfb xdotool xdotool
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
BENCH_WEB=0 BENCH_REPEATS=1 BENCH_STARTUP_REPEATS=1 BENCH_IDLE_SECONDS=1 "$(dirname "$0")/../run.sh" "$1" >"$out" 2>&1 || status=$?
cat "$out"
if [ "$status" -gt 1 ]; then
  echo "run.sh could not measure (status $status)"
  exit 1
fi
# The header, then eleven figures: a name, the program's and the floor's
# numbers, the comparison, the target, pass or FAIL.
awk '
  /^figure +program +floor/ { table = 1; next }
  table && / (pass|FAIL)$/ {
    n = split($0, f, / +/)
    if (f[n - 4] !~ /^[0-9.]+$/ || f[n - 5] !~ /^[0-9.]+$/) bad = bad "\n  " $0
    rows++
    next
  }
  table { table = 0 }
  END {
    if (rows != 11) { print "expected 11 figures in the table, got " rows + 0; exit 1 }
    if (bad != "") { print "rows without numbers:" bad; exit 1 }
  }' "$out"
if [ "$status" = 1 ] && ! grep -q ' FAIL$' "$out"; then
  echo "run.sh failed without a failed figure"
  exit 1
fi
echo "the table has every figure"
