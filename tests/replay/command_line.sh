#!/bin/bash
# The replay tool's command line: scripts from standard input, the clock
# option, and status 2 with a reason for whatever it cannot take.
set -uo pipefail
replay=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_refusal() {  # expect_refusal WHAT ARGS...
  local what=$1
  shift
  "$replay" "$@" >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  if [ "$status" != 2 ] || ! grep -q . "$work/err" || grep -q . "$work/out"; then
    echo "FAIL: $what: status $status, stderr: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}

printf '{Nope}' > "$work/bad.keys"
expect_refusal "no script"
expect_refusal "unknown option" --fast "$work/bad.keys"
expect_refusal "missing file" "$work/absent.keys"
expect_refusal "bad token" "$work/bad.keys"
expect_refusal "clock out of range" --clock 90000 -
expect_refusal "clock not a number" --clock ten -
expect_refusal "two scripts" "$work/bad.keys" "$work/bad.keys"

# From standard input, with the clock where it is told to start.
out=$(printf '{shot}' | "$replay" --clock 43200 -)
status=$?
if [ "$status" != 0 ] || ! grep -q '^--- shot 1 mode 640x200 .* clock 43200.00$' <<<"$out" \
   || [ "$(tail -1 <<<"$out")" != "--- script ended" ]; then
  echo "FAIL: script from standard input (status $status)"
  failures=$((failures + 1))
fi

# PNG files at the screen's own size.
if printf '{shot}x{shot}' | "$replay" --png "$work" - >/dev/null; then
  if ! identify "$work/shot-1.png" | grep -q '640x200'; then
    echo "FAIL: shot-1.png is not 640x200"
    failures=$((failures + 1))
  fi
  if ! identify "$work/shot-2.png" | grep -q '640x480'; then
    echo "FAIL: shot-2.png is not 640x480"
    failures=$((failures + 1))
  fi
else
  echo "FAIL: --png"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "command line: all cases behave"
exit $((failures > 0))
