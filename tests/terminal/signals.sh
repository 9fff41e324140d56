#!/bin/bash
# Signals from outside: SIGTERM, SIGHUP and SIGINT end the program as
# closing the window does (status 0); a crash signal kills it as ever. Both
# leave the terminal as it was found.
#   signals.sh QUINDORA SIGNAL...
quindora=$1
shift
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30
for signal in "$@"; do
  case "$signal" in
    TERM | HUP | INT) status=0 ;;
    *) status=$((128 + $(kill -l "$signal"))) ;;
  esac
  run_program
  wait_for "LIMIAR"
  # On the frame prompt, with the line editor's mark shown.
  tm send-keys x Enter
  wait_for "Indique o número da pergunta desejada"
  kill -s "$signal" "$(program_pid)"
  wait_for "EXIT=$status"
  expect_sane_terminal
done
