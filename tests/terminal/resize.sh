#!/bin/bash
# A terminal smaller than the screen shows only the notice asking for a
# larger one; once large enough it shows the whole screen again, at the top
# left of a larger terminal.
#   resize.sh QUINDORA REPLAY
quindora=$1
replay=$2
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30
run_program
wait_for "LIMIAR"

tm resize-window -x 70 -y 20
wait_for "Aumente o terminal para 80×25 (agora 70×20)."
wait_for "Please enlarge the terminal to 80×25."
pane | grep -qF "LIMIAR" && fail "part of the screen shows beside the notice"
tm resize-window -x 80 -y 25
wait_same_as_replay ""

# The next screen needs 30 rows: the key is taken, the notice shows.
tm send-keys x
wait_for "Aumente o terminal para 80×30 (agora 80×25)."
tm resize-window -x 100 -y 40
wait_same_as_replay "x"
wait_for "Tecle  ENTER  para prosseguir."
