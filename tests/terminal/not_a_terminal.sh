#!/bin/bash
# With no display, and standard input or output not a terminal, the program
# says in one line that neither is available and exits with status 1.
#   not_a_terminal.sh QUINDORA
quindora=$1
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30
for redirect in "> $work/out" "< /dev/null"; do
  type_line "clear; $quindora $redirect 2> $work/err; echo EXIT=\$?"
  wait_for "EXIT="
  wait_for "EXIT=1"
  [ "$(grep -c . "$work/err")" = 1 ] || fail "not one line of explanation with $redirect: $(cat "$work/err")"
  grep -qF "neither a display nor a terminal is available" "$work/err" || fail "unclear message: $(cat "$work/err")"
done
