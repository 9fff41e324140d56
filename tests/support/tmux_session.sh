# Sourced by the terminal tests: a tmux server of the test's own whose pane
# runs a plain shell without a display, and helpers to start the program in
# it, type, and wait for what the pane shows. The shell is sh: unlike bash,
# it leaves the terminal's modes as a job killed by a signal left them. The
# caller sets $quindora (and $replay for the comparisons with the replay tool).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/needs.sh"
needs tmux tmux
export LC_ALL=C.UTF-8
work=$(mktemp -d)
# The server's socket in the test's own folder: no other tmux can be on it.
tm() { tmux -S "$work/tmux" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- the pane:"
  tm capture-pane -p
  exit 1
}

# start_shell COLUMNS ROWS
start_shell() {
  tm new-session -d -s test -x "$1" -y "$2" \
    "env -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color PS1='$ ' sh" ||
    fail "cannot start tmux"
}

# type_line TEXT: types TEXT into the pane's shell and Enter.
type_line() { tm send-keys -l -- "$1" && tm send-keys Enter; }

# run_program [VAR=VALUE...]: starts the program in the pane's shell; its
# process id goes to $work/pid, and "EXIT=status" shows when it ends.
run_program() {
  rm -f "$work/pid"
  type_line "clear; env $* sh -c 'echo \$\$ > $work/pid; exec $quindora'; echo EXIT=\$?"
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    [ -s "$work/pid" ] && return 0
    sleep 0.05
  done
  fail "the program did not start"
}
program_pid() { cat "$work/pid"; }

pane() { tm capture-pane -p; }

# record_output: from now on, everything the pane's program writes goes to
# $work/output too, so that a screen shown only for a moment can be found
# after it is gone (shown_at_some_point TEXT).
record_output() { tm pipe-pane -o "cat >>'$work/output'"; }
shown_at_some_point() {
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    grep -qaF -- "$1" "$work/output" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the program never wrote: $1"
}
pane_row() { pane | sed -n "${1}p"; }

# wait_for TEXT [WHY]: until the pane shows TEXT (30 s, which only a hang
# reaches).
wait_for() {
  local text=$1 deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "${2:-timed out waiting for: $text}"
}

# wait_for_frame LABEL: until a row of the pane begins with the frame's
# label ("01- "), whatever the frame's wording (30 s, which only a hang
# reaches).
wait_for_frame() {
  local label=$1 deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    pane | awk -v label="$label" 'index($0, label) == 1 { found = 1 } END { exit !found }' && return 0
    sleep 0.05
  done
  fail "timed out waiting for frame '$label'"
}

# wait_for_reply_mark: until the reply prompt ("  ? ") shows the editing
# mark (a cell in reverse video), which the program puts up once it reads
# the reply: keys typed before that, while it still shows the frame, are
# thrown away as type-ahead (30 s, which only a hang reaches).
wait_for_reply_mark() {
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    tm capture-pane -p -e | grep '^  ?' | grep -qF $'\e[7m' && return 0
    sleep 0.05
  done
  fail "timed out waiting for the reply prompt's mark"
}

# From the program's start to the first frame's reply prompt: a key on the
# credits, Enter on the ENTER prompt, frame 1.
go_to_first_frame() {
  wait_for "LIMIAR"
  tm send-keys x
  wait_for "Tecle  ENTER  para prosseguir."
  tm send-keys Enter
  wait_for "Indique o número da pergunta desejada"
  tm send-keys 1 Enter
  wait_for_frame "01- "
}

# The text rows of the replay tool's first shot after SCRIPT, without the
# frame's bars and trailing blanks.
replay_rows() {
  printf '%s{shot}' "$1" | "$replay" - |
    sed -n '/^--- shot 1 /,/^--- /p' | grep '^|' | sed -e 's/^|//' -e 's/|$//' -e 's/ *$//'
}

# row_matches EXPECTED ACTUAL: the terminal row shows the replay's text;
# where the replay has a drawing (# for a box line, █ for a filled cell, _
# for a line along a cell's bottom) it shows a box line or a blank.
row_matches() {
  local want=$1 got=$2 i c t
  [ "${#got}" -le 80 ] || return 1
  for ((i = 0; i < 80; i++)); do
    c=${want:i:1} t=${got:i:1}
    c=${c:- } t=${t:- }
    [ "$c" = "$t" ] && continue
    case "$c" in
      '#' | '█' | '_') case "$t" in ─ | │ | ┌ | ┐ | └ | ┘ | ├ | ┤ | ┬ | ┴ | ┼ | ' ') continue ;; esac ;;
    esac
    return 1
  done
}

# wait_same_as_replay SCRIPT: until the pane's top rows show what the
# replay tool shows after the keys of SCRIPT, and nothing below them.
wait_same_as_replay() {
  local -a want got
  mapfile -t want < <(replay_rows "$1")
  [ "${#want[@]}" -ge 25 ] || fail "the replay tool gave no screen for: $1"
  local r bad="" deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    mapfile -t got < <(pane)
    bad=""
    for ((r = 0; r < ${#got[@]}; r++)); do
      if ((r < ${#want[@]})); then
        row_matches "${want[r]}" "${got[r]}" || { bad="row $((r + 1)): want '${want[r]}' got '${got[r]}'"; break; }
      elif [ -n "${got[r]}" ]; then
        bad="row $((r + 1)) is not blank: '${got[r]}'"
        break
      fi
    done
    [ -z "$bad" ] && return 0
    sleep 0.1
  done
  fail "not the replay's screen for '$1': $bad"
}

# expect_sane_terminal: after the program's end, the pane's shell has its
# line editing and echo back, the cursor shows, the alternate screen is left.
expect_sane_terminal() {
  type_line "stty -a | tr ' ' '\n' | grep -xE -- '-?(icanon|echo)' | tr '\n' ' '; echo STTY-DONE"
  wait_for "STTY-DONE" "the shell takes no command: the terminal's modes are not restored"
  pane | grep -qF "icanon echo STTY-DONE" || fail "the terminal's modes are not restored"
  [ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
  [ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  [ "$(tm display -p '#{keypad_cursor_flag}')" = 0 ] || fail "the cursor keys are still in application mode"
}
