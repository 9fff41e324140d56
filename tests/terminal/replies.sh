#!/bin/bash
# A right and a wrong reply, typed in the terminal, against the replay tool's
# screens for the same keys; the accented reply echoes as typed, under the
# editing mark in reverse video.
#   replies.sh QUINDORA REPLAY
quindora=$1
replay=$2
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30
run_program
go_to_first_frame
wait_for_reply_mark

tm send-keys -l Reflexos
tm send-keys Enter
wait_same_as_replay "x{Enter}1{Enter}Reflexos{Enter}"
[[ "$(pane_row 4)" == "  ? REFLEXOS            CORRETO!  MUITO BEM!" ]] || fail "the right reply is not praised"

tm send-keys -l estímulo
wait_same_as_replay "x{Enter}1{Enter}Reflexos{Enter}estímulo"
tm capture-pane -p -e | sed -n 8p | grep -qF $'estímulo\e[7m ' || fail "the mark is not after the reply in reverse video"
record_output
tm send-keys Enter
# Shown for the pause only, which a busy machine may pass before a look.
shown_at_some_point "INCORRETO!"
# After the pause the reply and the rejection are blanked; the frame is asked again.
wait_same_as_replay "x{Enter}1{Enter}Reflexos{Enter}estímulo{Enter}"
