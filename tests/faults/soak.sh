#!/bin/bash
# Long runs through the replay tool, with memory flat and no crash:
#   restarts     10,000 times round to the score panel and R, against 100;
#   random_keys  100,000 random keys (a fixed seed) through every phase,
#                against 1,000.
# The replay tool holds its whole script in memory, so each run is set
# against the same script closed at once ({Close} first): what is left is
# what running the keys cost, and the long run may cost no more than the
# short one, give or take $tolerance_kb (the allocator's page-sized steps).
#   soak.sh restarts|random_keys REPLAY PEAK_RSS RANDOM_KEYS
# QUINDORA_SOAK_DIVISOR (1) divides both counts, for slow builds.
set -euo pipefail
shopt -s inherit_errexit
kind=$1
replay=$2
peak_rss=$3
random_keys=$4
tolerance_kb=256
divisor=${QUINDORA_SOAK_DIVISOR:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

restarts() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) print "x{Enter}1{Enter}reflexo{Enter}a{Enter}R" }'
}

# peak NAME: the peak memory (KB) of replaying $work/NAME.keys, which must
# run to its end without a crash.
peak() {
  local status=0
  "$peak_rss" "$replay" "$work/$1.keys" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  local expected=${2:---- script ended}
  if [ "$status" != 0 ] || [ "$(tail -1 "$work/$1.out")" != "$expected" ]; then
    echo "$1: status $status, last line: $(tail -1 "$work/$1.out")" >&2
    cat "$work/$1.err" >&2
    exit 1
  fi
  sed -n 's/^peak_rss //p' "$work/$1.err"
}

# least_peak NAME [LAST_LINE]: the least peak of three runs. A run's peak
# wanders by a few pages (more under the sanitizers, whose own threads
# allocate as they please); a leak raises every run.
least_peak() {
  local least="" p
  for _ in 1 2 3; do
    p=$(peak "$@")
    if [ -z "$least" ] || [ "$p" -lt "$least" ]; then least=$p; fi
  done
  echo "$least"
}

# cost NAME: the peak of the run less that of its script closed at once.
cost() {
  { printf '{Close}'; cat "$work/$1.keys"; } >"$work/$1-closed.keys"
  local run closed
  run=$(least_peak "$1")
  closed=$(least_peak "$1-closed" "--- exit 0")
  echo "$1: peak $run KB, its script alone $closed KB" >&2
  echo $((run - closed))
}

case $kind in
  restarts)
    restarts $((100 / divisor)) >"$work/short.keys"
    restarts $((10000 / divisor)) >"$work/long.keys"
    ;;
  random_keys)
    "$random_keys" 1989 $((1000 / divisor)) >"$work/short.keys"
    "$random_keys" 1989 $((100000 / divisor)) >"$work/long.keys"
    ;;
  *) echo "usage: soak.sh restarts|random_keys REPLAY PEAK_RSS RANDOM_KEYS" >&2; exit 2 ;;
esac
start=$(date +%s)
short=$(cost short)
long=$(cost long)
echo "running the keys cost $short KB (short run) and $long KB (long run), in $(( $(date +%s) - start )) s"
if [ "$long" -gt $((short + tolerance_kb)) ]; then
  echo "memory grows with the run: $long KB against $short KB"
  exit 1
fi
