#!/bin/bash
# The terminal has no Ctrl+Break: Ctrl+C is the break key. While replying it
# stops the program as the console reports a break; the key that follows
# ends it with status 0 and the terminal as it was.
#   break_key.sh QUINDORA
quindora=$1
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30
run_program
wait_for "LIMIAR"
tm send-keys x Enter 1 Enter
wait_for_frame "01- "
wait_for_reply_mark
tm send-keys -l refl
tm send-keys C-c
wait_for "  ? refl*Break*"
wait_for "Hit any key to return to system"
tm send-keys x
wait_for "EXIT=0"
expect_sane_terminal
