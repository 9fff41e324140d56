#!/bin/bash
# The credits screen in the terminal: the replay tool's text, the outlines
# as box-drawing characters, the green bands as background; and in a locale
# without UTF-8, the outlines as + - |.
#   credits.sh QUINDORA REPLAY
quindora=$1
replay=$2
source "$(dirname "$0")/../support/tmux_session.sh"
start_shell 80 30

run_program
wait_same_as_replay ""
[[ "$(pane_row 1)" == ┌*" LIMIAR "*┐ ]] || fail "row 1 is not the top of the outline"
[ "$(pane_row 3)" = "├$(printf '─%.0s' $(seq 78))┤" ] || fail "row 3 is not the box's top edge"
[ "$(pane_row 25)" = "└$(printf '─%.0s' $(seq 78))┘" ] || fail "row 25 is not the outline's bottom"
[ "$(pane_row 26)" = "" ] || fail "row 26 is not blank"
# Green (PC 2) bands behind row 2; the institution in bright white (PC 15).
tm capture-pane -p -e | sed -n 2p | grep -qF $'\e[42m' || fail "row 2 has no green background"
tm capture-pane -p -e | sed -n 4p | grep -qF $'\e[97m' || fail "row 4 has no bright white text"
kill -TERM "$(program_pid)"
wait_for "EXIT=0"

run_program LC_ALL=C
wait_for "LIMIAR"
[[ "$(pane_row 1)" == +*" LIMIAR "*+ ]] || fail "row 1 is not the plain top of the outline"
[ "$(pane_row 3)" = "+$(printf -- '-%.0s' $(seq 78))+" ] || fail "row 3 is not the plain top edge"
[[ "$(pane_row 4)" == "|                QUINDORA - CURSOS DE INSTRU??O PROGRAMADA"*"|" ]] || fail "row 4 is not the plain text"
kill -TERM "$(program_pid)"
wait_for "EXIT=0"
