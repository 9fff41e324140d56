#!/bin/sh
# Builds the fuzz targets with clang and runs each from its seed corpus.
# Usage: fuzz/run.sh [--seconds N]     (JOBS: build jobs, the processor count;
#                                       QUINDORA_CMAKE_OPTIONS: more -D options;
#                                       FUZZ_CORES: see below)
#
# The targets run one after another; with FUZZ_CORES, a list of processor
# numbers, one for each target ("4 5 6 7 8 9 10"), they run all at once, each
# pinned to a core of its own (a long run: see fuzz/README.md).
#
# The build is build-fuzz/, a clang tree of its own in which every library
# is compiled for libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Each target runs N seconds (60 by default) on a copy of fuzz/corpus/TARGET,
# so runs never write into the committed corpus. Any crash, broken
# invariant, leak, timeout or sanitizer report fails the script, naming the
# target and the reproducer (kept in build-fuzz/artifacts/).
set -eu
seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) [ $# -ge 2 ] || { echo "usage: fuzz/run.sh [--seconds N]" >&2; exit 2; }
               seconds=$2; shift 2 ;;
    *) echo "usage: fuzz/run.sh [--seconds N]" >&2; exit 2 ;;
  esac
done
# 0 would let libFuzzer run without end.
case "$seconds" in
  ''|*[!0-9]*|0) echo "fuzz/run.sh: --seconds takes a whole number from 1" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
targets="line_editor read_number frame_table course_file display script_reader program"
cores=${FUZZ_CORES:-}
if [ -n "$cores" ]; then
  # shellcheck disable=SC2086 # a list, one word a core
  set -- $cores
  [ $# -ge 7 ] || { echo "fuzz/run.sh: FUZZ_CORES names a core for each of the 7 targets" >&2; exit 2; }
  command -v taskset >/dev/null || { echo "fuzz/run.sh: FUZZ_CORES needs taskset (util-linux)" >&2; exit 1; }
fi

for tool in clang clang++; do
  command -v "$tool" >/dev/null || {
    echo "fuzz/run.sh: $tool is missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
done

echo "== fuzz targets in $build"
# The fuzz preset (CMakePresets.json): clang, and the fuzzer's and the
# sanitizers' flags on every library.
# shellcheck disable=SC2086 # QUINDORA_CMAKE_OPTIONS: options, one word each
cmake -S "$root" --preset fuzz -B "$build" ${QUINDORA_CMAKE_OPTIONS:-} >/dev/null
# Only the targets and the libraries they link.
cmake --build "$build" -j "$jobs" --target fuzz_all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
artifacts="$build/artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs target $1 for the set time, on core $2 when one is named; its
# status goes to $work/$1.status.
run_target() {
  t=$1
  core=$2
  mkdir "$work/$t"
  cp "$root/fuzz/corpus/$t/"* "$work/$t/"
  # Room for a full 255-character line and its edits.
  # The whole program's seeds are the scenarios' scripts, the longest a
  # whole course.
  # A course file's seeds are whole courses.
  case "$t" in line_editor) max_len=800 ;; program) max_len=16384 ;; course_file) max_len=65536 ;; *) max_len=4096 ;; esac
  set -- "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "$work/$t"
  [ -z "$core" ] || set -- taskset -c "$core" "$@"
  status=0
  "$@" >"$work/$t.log" 2>&1 || status=$?
  echo "$status" >"$work/$t.status"
}

if [ -n "$cores" ]; then
  echo "== all fuzz targets at once for ${seconds}s, on cores $cores"
  # shellcheck disable=SC2086 # a list, one word a core
  set -- $cores
  for t in $targets; do
    run_target "$t" "$1" &
    shift
  done
  wait
else
  for t in $targets; do
    echo "== fuzz_$t for ${seconds}s"
    run_target "$t" ""
  done
fi

summary=""
failed=""
for t in $targets; do
  log="$work/$t.log"
  status=$(cat "$work/$t.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    failed="$failed $t"
    echo "fuzz_$t FAILED (status $status):" >&2
    grep -v '^#[0-9]' "$log" | tail -n 60 >&2
    for reproducer in $(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log"); do
      echo "reproducer: $reproducer" >&2
      od -A d -c "$reproducer" | head -n 20 >&2
      echo "replay it with: $build/fuzz/fuzz_$t $reproducer" >&2
    done
  fi
  summary="$summary$(printf '%-20s %12s executions %8s a second' "fuzz_$t" "${runs:-?}" "${rate:-?}")
"
done

echo "== executions"
printf '%s' "$summary"
if [ -n "$failed" ]; then
  echo "fuzz/run.sh: failed:$failed" >&2
  exit 1
fi
