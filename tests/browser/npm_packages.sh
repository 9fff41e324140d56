#!/bin/bash
# npm packages a browser case loads into its page, at the versions the
# lockfile in PINNED pins (scorm_runtime/, axe_runtime/), installed with
# npm ci into DIR (quick when DIR already holds that lockfile's install).
# Without npm, or without the registry: a skip, or a failure under CI=true.
#   npm_packages.sh PINNED DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/needs.sh"
needs npm npm
pinned=$here/$1
dir=$2
mkdir -p "$dir"
# npm ci leaves node_modules/.package-lock.json once it has installed all.
if cmp -s "$pinned/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/.package-lock.json" ]; then
  echo "the packages of $1 are installed in $dir"
  exit 0
fi
cp "$pinned/package.json" "$pinned/package-lock.json" "$dir/"
if ! (cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts --prefer-offline --fetch-retries=1); then
  rm -f "$dir/package-lock.json"
  if [ "${CI:-}" = true ]; then
    echo "FAIL: npm could not install the packages of $1 (is the npm registry reachable?)"
    exit 1
  fi
  echo "SKIP: npm could not install the packages of $1 (is the npm registry reachable?)"
  exit 77
fi
echo "the packages of $1 are installed in $dir"
