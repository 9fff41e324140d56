#!/bin/sh
# The measuring steps of bench/measure.sh on processes and figures whose
# answers are known: CPU and memory read from /proc, wall time, medians and
# the table's verdicts at their boundaries.
set -eu
bench=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
. "$bench/measure.sh"

failures=0
expect() {  # NAME ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}
expect_between() {  # NAME VALUE LOW HIGH
  if ! awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v + 0 >= lo && v + 0 <= hi && v != "") }'; then
    echo "FAIL $1: got '$2', expected between $3 and $4"
    failures=$((failures + 1))
  fi
}

# Medians: numeric order, both middles of an even count, nothing at all.
expect "median, odd count" "$(printf '3\n1\n2\n' | median)" 2
expect "median, numeric order" "$(printf '10\n9\n100\n' | median)" 10
expect "median, even count" "$(printf '4\n1\n3\n2\n' | median)" 2.50
expect "median, no samples" "$(printf '' | median)" -

# Verdicts at their boundaries, and the status that follows them.
verdict() { printf '%s\n' "$1" | print_table | awk 'NR == 2 { print $NF }'; }
expect "ratio at the limit" "$(verdict 'x|13|10|ratio|1.3')" pass
expect "ratio past the limit" "$(verdict 'x|13.1|10|ratio|1.3')" FAIL
expect "ratio without a floor" "$(verdict 'x|13|0|ratio|1.3')" FAIL
expect "difference at the limit" "$(verdict 'x|0.15|0.05|diff|0.1')" pass
expect "difference past the limit" "$(verdict 'x|0.16|0.05|diff|0.1')" FAIL
expect "under, below" "$(verdict 'x|1.99|0|under|2')" pass
expect "under, at the target" "$(verdict 'x|2|0|under|2')" FAIL
expect "score at the target" "$(verdict 'x|100|-|least|100')" pass
expect "score below the target" "$(verdict 'x|99|-|least|100')" FAIL
status=0
printf 'a|1|1|ratio|1.3\nb|3|0|under|2\n' | print_table >/dev/null || status=$?
expect "status with a failed figure" "$status" 1
status=0
printf 'a|1|1|ratio|1.3\nb|1|0|under|2\n' | print_table >/dev/null || status=$?
expect "status when all pass" "$status" 0

# CPU of a busy process whose name holds spaces and a parenthesis, as the
# kernel shows it inside the parentheses of /proc/PID/stat. On a busy
# machine the loop gets what the scheduler gives it: the known answer is
# its run time in /proc/PID/schedstat over the same second.
cp "$(command -v sh)" "$work/busy) (x y"
"$work/busy) (x y" -c 'while :; do :; done' >/dev/null 2>&1 &
busy=$!
pids="$pids $busy"
ran_before=$(cut -d' ' -f1 "/proc/$busy/schedstat") wall_before=$(now_ns)
measured=$(cpu_percent "$busy" 1)
ran_after=$(cut -d' ' -f1 "/proc/$busy/schedstat") wall_after=$(now_ns)
ran=$(awk -v r=$((ran_after - ran_before)) -v w=$((wall_after - wall_before)) 'BEGIN { printf "%.1f", 100 * r / w }')
expect_between "CPU of a busy loop (it ran $ran %)" "$measured" "$(awk -v r="$ran" 'BEGIN { print r - 15 }')" \
  "$(awk -v r="$ran" 'BEGIN { print r + 15 }')"
expect_between "CPU of a busy loop, not nothing" "$measured" 5 130
sleep 30 >/dev/null 2>&1 &
pids="$pids $!"
expect_between "CPU of a sleeper" "$(cpu_percent "$!" 0.5)" 0 2

# Peak memory of a process that held at least 64 MiB and let it go; it
# says when it has.
awk -v done="$work/held" 'BEGIN { s = "x"; while (length(s) < 67108864) s = s s; s = ""
                                  printf "" > done; close(done); system("sleep 30") }' >/dev/null 2>&1 &
holder=$!
pids="$pids $holder"
while [ ! -e "$work/held" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.05; done
expect_between "peak memory" "$(peak_mib "$holder")" 64 1024

# Milliseconds, not seconds or microseconds; a busy machine may add more.
expect_between "wall time of a 0.3 s sleep" "$(elapsed_ms sleep 0.3)" 295 3000

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all measuring steps gave the known answers"
