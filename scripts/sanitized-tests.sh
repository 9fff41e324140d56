#!/bin/sh
# The tests again in a build of their own under AddressSanitizer and
# UndefinedBehaviorSanitizer (every test but the packaging checks).
#
#   scripts/sanitized-tests.sh
#
# Environment: SANITIZE_BUILD_DIR (build-sanitize/), reused when present;
# JOBS (the processor count); QUINDORA_CMAKE_OPTIONS (more -D options).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sanitize=${SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# -O1: fast enough to run the window tests, quick to build on two cores.
echo "== sanitized build in $sanitize"
# shellcheck disable=SC2086 # options, one word each
cmake -S . -B "$sanitize" -DQUINDORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Sanitize \
      -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g" ${QUINDORA_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$sanitize" -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$sanitize" --output-on-failure -j "$jobs" -E '^(install|browser)\.'
