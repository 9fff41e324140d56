#!/bin/bash
# The SCORM 1.2 run-time the SCORM cases use as a learning platform's: the
# npm package scorm-again at the version scorm_runtime/package-lock.json
# pins, installed with npm ci into DIR (quick when DIR already holds that
# lockfile's install). Without npm, or without the registry: a skip, or a
# failure under CI=true.
#   scorm_runtime.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/needs.sh"
needs npm npm
dir=$1
pinned=$here/scorm_runtime
mkdir -p "$dir"
if cmp -s "$pinned/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/scorm-again/dist/scorm12.js" ]; then
  echo "scorm-again is installed in $dir"
  exit 0
fi
cp "$pinned/package.json" "$pinned/package-lock.json" "$dir/"
if ! (cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts --prefer-offline --fetch-retries=1); then
  rm -f "$dir/package-lock.json"
  if [ "${CI:-}" = true ]; then
    echo "FAIL: npm could not install scorm-again (is the npm registry reachable?)"
    exit 1
  fi
  echo "SKIP: npm could not install scorm-again (is the npm registry reachable?)"
  exit 77
fi
echo "scorm-again installed in $dir"
