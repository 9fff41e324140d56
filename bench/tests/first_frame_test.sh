#!/bin/sh
# The start-up probe on an X server of its own: it times the floor's first
# frame, and says why when the window it waits for never comes, belongs to
# another class, or the program ends first.
#   first_frame_test.sh PROBE FLOOR
set -eu
probe=$1
floor=$2
. "$(dirname "$0")/../../tests/support/needs.sh"
needs Xvfb xvfb
work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid"; rm -rf "$work"' EXIT
. "$(dirname "$0")/../measure.sh"
start_x_server "$work" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The floor: two figures, a start-up within reason and a look spacing below it;
# the floor itself gone afterwards.
status=0
out=$("$probe" quindora 10 "$floor" 2>"$work/err") || status=$?
if [ "$status" != 0 ]; then
  fail "floor: status $status: $(cat "$work/err")"
elif ! echo "$out" | awk 'NF == 2 && $1 > 0 && $1 < 5000 && $2 >= 0 && $2 < $1 { ok = 1 } END { exit !ok }'; then
  fail "floor: expected 'MS LOOK_MS', got '$out'"
fi
if command -v xdotool >/dev/null && xdotool search --classname '^quindora$' >/dev/null 2>&1; then
  fail "floor: its window is still there after the probe"
fi

# expect_refusal NAME MESSAGE CLASS TIMEOUT PROGRAM...: status 1, MESSAGE on
# standard error, nothing on standard output.
expect_refusal() {
  name=$1 message=$2
  shift 2
  status=0
  out=$("$probe" "$@" 2>"$work/err") || status=$?
  [ "$status" = 1 ] || fail "$name: status $status, expected 1"
  [ -z "$out" ] || fail "$name: printed '$out'"
  grep -q "$message" "$work/err" || fail "$name: expected '$message', got '$(cat "$work/err")'"
}
expect_refusal "another class" "no window of class elsewhere appeared" elsewhere 2 "$floor"
expect_refusal "no window" "no window of class quindora appeared" quindora 1 sleep 5
expect_refusal "program ends" "ended before its first frame" quindora 5 true
expect_refusal "no program" "ended before its first frame" quindora 5 "$work/no-such-program"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "the probe timed the floor and refused every other case"
