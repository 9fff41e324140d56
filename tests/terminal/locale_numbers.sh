#!/bin/bash
# Start numbers typed in the terminal under a Brazilian Portuguese locale,
# whose decimal mark is a comma, read as in the C locale: each gives the
# replay tool's screen for the same keys.
#   locale_numbers.sh QUINDORA REPLAY
quindora=$1
replay=$2
source "$(dirname "$0")/../support/tmux_session.sh"
source "$(dirname "$0")/../support/start_numbers.sh"
brazilian_locale
start_shell 80 30
for entry in "${start_numbers[@]}"; do
  read -r number outcome <<<"$entry"
  expect_start_outcome "$number" "$outcome"
  run_program $brazilian_env
  wait_for "LIMIAR"
  tm send-keys x
  wait_for "Tecle  ENTER  para prosseguir."
  tm send-keys Enter
  wait_for "Indique o número da pergunta desejada"
  tm send-keys -l -- "$number"
  tm send-keys Enter
  wait_same_as_replay "x{Enter}$number{Enter}"
  kill -TERM "$(program_pid)"
  wait_for "EXIT=0"
done
