#!/bin/sh
# The tests again in a build of their own under AddressSanitizer and
# UndefinedBehaviorSanitizer (every test but those labelled install or
# browser).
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

# The sanitize preset (CMakePresets.json), in $sanitize.
echo "== sanitized build in $sanitize"
# shellcheck disable=SC2086 # options, one word each
cmake --preset sanitize -B "$sanitize" ${QUINDORA_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$sanitize" -j "$jobs"

# The install checks are the release build's, and the browser edition is
# emscripten's build, which the sanitizers do not reach.
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$sanitize" --output-on-failure -j "$jobs" -LE '^(install|browser)$'
