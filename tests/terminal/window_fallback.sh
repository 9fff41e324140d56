#!/bin/bash
# A display that cannot be opened: the program says why in one line and
# runs in the terminal instead.
#   window_fallback.sh QUINDORA
quindora=$1
source "$(dirname "$0")/tmux_session.sh"
start_shell 120 30
# No X server listens on display 97 of this machine's test runs.
run_program DISPLAY=:97 SDL_AUDIODRIVER=dummy
wait_for "LIMIAR"
kill -TERM "$(program_pid)"
wait_for "EXIT=0"
wait_for "using the terminal"
[ "$(pane | grep -c 'quindora: cannot open the window')" = 1 ] || fail "not one line about the window"
