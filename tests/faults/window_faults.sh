# Sourced by the window fault tests: the X session of the window tests, and
# the timing of the program's end. Sets $quindora and $wm_close from the
# test's arguments.
quindora=$1
wm_close=$2
source "$(dirname "$0")/../e2e/x_session.sh"

# start_tutor: the program with sound off and with the signals a shell
# leaves ignored for background jobs (SIGINT) at their default again.
start_tutor() {
  SDL_AUDIODRIVER=dummy start_program env --default-signal=HUP,INT,TERM "$quindora"
  # The program itself, not env, which it replaced.
  [ "$(cat /proc/"$app_pid"/comm)" = quindora ] || { echo "env did not start the program"; exit 1; }
}

# Types keys in the window and lets the program take them in.
keys() { xdotool key --window "$wid" "$@"; sleep 0.3; }
text() { xdotool type --window "$wid" --delay 20 "$1"; sleep 0.3; }

# The phases to end the program in, each reached from the start.
go_to() {
  case $1 in
    credits) sleep 0.3 ;;
    enter_prompt) keys x ;;
    frame_number) keys x Return ;;
    reply) keys x Return; text 1; keys Return; text reflex ;;
    pause) keys x Return; text 1; keys Return; xdotool type --window "$wid" --delay 20 "reflexo"
           xdotool key --window "$wid" Return; sleep 0.4 ;;  # within the 1.5 s
    score_panel) keys x Return; text 1; keys Return; text a; keys Return ;;
    *) echo "no such phase: $1"; exit 1 ;;
  esac
}

# now_ms: a monotonic time in milliseconds.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# wait_for_end LIMIT_MS: waits for the program (killing it after 5 s), and
# sets $status and $took (milliseconds since $started, set by the caller).
wait_for_end() {
  ( sleep 5; kill -KILL "$app_pid" 2>/dev/null ) &
  local watchdog=$!
  status=0
  wait "$app_pid" || status=$?
  took=$(( $(now_ms) - started ))
  # The watchdog and its sleep, which would keep the test's output open.
  local sleeper
  sleeper=$(pgrep -P "$watchdog" || true)
  kill "$watchdog" $sleeper 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
  ended_pid=$app_pid
  app_pid=""
}

# fail MESSAGE: says why, with the program's output, and fails the test.
fail() {
  echo "$1"
  echo "--- the program's output:"
  cat "$work/app.log"
  exit 1
}
