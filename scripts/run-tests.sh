#!/bin/sh
# Every test stage over the built tree, each run even when an earlier one
# failed: the release build's tests, the same tests under the sanitizers,
# the whole course under memcheck, a few seconds of each fuzzer. Ends with
# one line per stage and fails when any stage failed.
#
#   scripts/run-tests.sh
#
# Environment: BUILD_DIR (build/), JOBS (the processor count),
# FUZZ_SECONDS (3); the stages' own settings pass through.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
release=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
summary=""
failed=0

# stage NAME COMMAND...: runs it and notes how it went and how long it took.
stage() {
  name=$1
  shift
  echo "==== $name"
  started=$(date +%s)
  if "$@"; then result=pass; else result=FAIL; failed=1; fi
  summary="$summary$result  $name ($(($(date +%s) - started)) s)
"
}

stage "release tests" ctest --test-dir "$release" --output-on-failure -j "$jobs"
stage "sanitizer tests" ./scripts/sanitized-tests.sh
stage "memcheck of the course" ./scripts/memcheck-course.sh
stage "fuzzers" ./fuzz/run.sh --seconds "${FUZZ_SECONDS:-3}"

echo "==== summary"
printf '%s' "$summary"
exit "$failed"
