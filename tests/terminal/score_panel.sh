#!/bin/bash
# A reply of A opens the score panel, drawn as the replay tool shows it with
# its outlines joined; A there ends the program with status 0 and gives the
# terminal back as it was.
#   score_panel.sh QUINDORA REPLAY
quindora=$1
replay=$2
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30
run_program
go_to_first_frame
tm send-keys A Enter
wait_for "PERGUNTAS:"
wait_same_as_replay "x{Enter}1{Enter}A{Enter}"
[[ "$(pane_row 24)" == ┌*┐ ]] || fail "row 24 is not the panel's top"
[[ "$(pane_row 27)" == ├*┤ ]] || fail "row 27 is not the inner box's top"
[[ "$(pane_row 28)" == "│                  PERGUNTAS:     0            ERROS:     0                    │" ]] || fail "row 28 is not the score"
[[ "$(pane_row 29)" == └*┘ ]] || fail "row 29 is not the panel's bottom"

tm send-keys A
wait_for "EXIT=0"
expect_sane_terminal
