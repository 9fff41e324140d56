#!/bin/bash
# A display that cannot be opened: the program says why in one line and
# runs in the terminal instead.
#   window_fallback.sh QUINDORA
quindora=$1
source "$(dirname "$0")/../support/tmux_session.sh"
# Wide enough that the line about the window, which names the display,
# stays on one row.
start_shell 200 30
# A display named by a socket path in the test's own folder that does not
# exist: no X server can be there, whatever else runs on the machine, and
# Xlib tries no other socket or port for it.
run_program DISPLAY="$work/no-x-server/X0" SDL_AUDIODRIVER=dummy
wait_for "LIMIAR"
kill -TERM "$(program_pid)"
wait_for "EXIT=0"
wait_for "using the terminal"
[ "$(pane | grep -c 'quindora: cannot open the window')" = 1 ] || fail "not one line about the window"
