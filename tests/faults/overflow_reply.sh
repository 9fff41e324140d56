#!/bin/bash
# The error count is a 16-bit integer: the 32,767th wrong reply is counted,
# the 32,768th is the run-time error Overflow, reported on the screen, and
# the program ends with status 1 at the next key. The key script is made
# here: 32,768 wrong replies to the first frame.
#   overflow_reply.sh REPLAY
set -euo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wrong_replies N: the script for N wrong replies, then the score panel (or
# the key the error report asks for), then A.
wrong_replies() {
  printf 'x{Enter}1{Enter}\n'
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) print "zz{Enter}" }'
  printf 'a{Enter}{shot}a\n'
}

# 32,767: still counted, and shown on the score panel.
wrong_replies 32767 >"$work/counted.keys"
status=0
"$replay" "$work/counted.keys" >"$work/counted.out" || status=$?
[ "$status" = 0 ] || { echo "32767 wrong replies: status $status, not 0"; tail -70 "$work/counted.out"; exit 1; }
grep -q 'ERROS: *32767 ' "$work/counted.out" ||
  { echo "32767 wrong replies: the score panel does not show them"; tail -70 "$work/counted.out"; exit 1; }

# 32,768: the error report, then any key ends with status 1.
wrong_replies 32768 >"$work/overflow.keys"
status=0
"$replay" "$work/overflow.keys" >"$work/overflow.out" || status=$?
[ "$status" = 1 ] || { echo "32768 wrong replies: status $status, not 1"; tail -70 "$work/overflow.out"; exit 1; }
# The last shot, the one at the program's end: its text rows.
report=$(awk '/^--- shot /{shot=""} /^\|/{shot=shot $0 "\n"} END{printf "%s", shot}' "$work/overflow.out" |
         sed -e 's/^|//' -e 's/ *|$//')
message_row=$(echo "$report" | grep -n '^Overflow in line 100 of module QUINDORA at address [0-9A-F]\{4\}:[0-9A-F]\{4\}$' |
              cut -d: -f1 | tail -1)
[ -n "$message_row" ] || { echo "no Overflow report on the last screen"; echo "$report"; exit 1; }
[ "$(echo "$report" | sed -n "$((message_row + 1))p")" = "" ] || { echo "no empty row after the report"; exit 1; }
[ "$(echo "$report" | sed -n "$((message_row + 2))p")" = "Hit any key to return to system" ] ||
  { echo "no 'Hit any key to return to system' two rows below the report"; echo "$report"; exit 1; }
tail -1 "$work/overflow.out" | grep -qx -- '--- exit 1' || { echo "the replay did not end with exit 1"; exit 1; }
