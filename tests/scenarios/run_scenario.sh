#!/bin/bash
# Runs one replay script through the replay tool and compares what it
# prints with the expected dump beside the script. The tool runs in the
# scripts' folder, so that a path in NAME.args is relative to it.
#   run_scenario.sh REPLAY SCRIPT.keys
# With QUINDORA_UPDATE_GOLDENS=1 the expected dump is rewritten instead, and
# the shots are left as PNG files in $QUINDORA_GOLDEN_PNGS (if set) for review.
set -uo pipefail
replay=$1
keys=$2
expected=${keys%.keys}.expected
args=()
if [ -f "${keys%.keys}.args" ]; then
  read -r -a args < "${keys%.keys}.args"
fi

cd "$(dirname "$keys")" || exit 1
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$replay" "${args[@]}" "$keys" > "$actual"
status=$?
if [ "$status" -eq 2 ]; then
  echo "the replay tool refused the script (status 2)" >&2
  exit 1
fi

if [ "${QUINDORA_UPDATE_GOLDENS:-0}" = 1 ]; then
  cp "$actual" "$expected"
  if [ -n "${QUINDORA_GOLDEN_PNGS:-}" ]; then
    dir="$QUINDORA_GOLDEN_PNGS/$(basename "${keys%.keys}")"
    mkdir -p "$dir"
    "$replay" "${args[@]}" --png "$dir" "$keys" > /dev/null
  fi
  echo "updated $expected"
  exit 0
fi

if ! diff -u "$expected" "$actual"; then
  echo "the screen differs from $expected" >&2
  exit 1
fi
