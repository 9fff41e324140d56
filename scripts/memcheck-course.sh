#!/bin/sh
# The whole course through the release replay tool under valgrind's
# memcheck: its output must be the scenario's, with no memory error and no
# leak.
#
#   scripts/memcheck-course.sh
#
# Environment: BUILD_DIR, the release build (build/ by default; the replay
# tool is built there when missing); JOBS (the processor count).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
release=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed (scripts/install-deps.sh --test installs it)" >&2
  exit 1
fi
replay=$release/quindora-replay
if [ ! -x "$replay" ]; then
  # shellcheck disable=SC2086 # options, one word each
  cmake --preset release -B "$release" ${QUINDORA_CMAKE_OPTIONS:-} >/dev/null
  cmake --build "$release" -j "$jobs" --target quindora-replay
fi
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
status=0
valgrind --error-exitcode=1 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
         "$replay" tests/scenarios/whole_course.keys >"$out" 2>"$log" || status=$?
if [ "$status" != 0 ]; then
  cat "$log" >&2
  echo "memcheck: the whole course ended with status $status" >&2
  exit 1
fi
if ! diff -u tests/scenarios/whole_course.expected "$out" >&2; then
  echo "memcheck: the whole course printed other screens than tests/scenarios/whole_course.expected" >&2
  exit 1
fi
echo "memcheck: the whole course ran clean, no errors and no leaks"
