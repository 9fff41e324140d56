# Sourced by the window fault tests: the X session of the window tests, and
# the timing of the program's end. Sets $quindora, $wm_close and $replay
# from the test's arguments.
quindora=$1
wm_close=$2
replay=$3
source "$(dirname "$0")/../support/x_session.sh"
needs import imagemagick convert imagemagick compare imagemagick identify imagemagick

# start_tutor: the program with sound off and with the signals a shell
# leaves ignored for background jobs (SIGINT) at their default again.
start_tutor() {
  SDL_AUDIODRIVER=dummy start_program env --default-signal=HUP,INT,TERM "$quindora"
  # The program itself, not env, which it replaced.
  [ "$(cat /proc/"$app_pid"/comm)" = quindora ] || { echo "env did not start the program"; exit 1; }
}

# shown SCRIPT: waits until the window shows the replay's picture after
# the keys of SCRIPT.
shown() { same_picture "$1" "step$((++steps))" || fail "the window never showed the screen after '$1'"; }
steps=0

# rejection_shown: whether the window shows the rejection of the reply
# typed at the first frame: lit pixels in "INCORRETO!" (row 5, columns 4
# to 13).
rejection_shown() {
  window_picture "$work/pause.png" || return 1
  [ "$(convert "$work/pause.png" -sample 640x480! -crop 80x16+24+64 -format '%[fx:maxima]' info:)" != 0 ]
}

# wait_full_screen: until the window covers the screen.
wait_full_screen() {
  local screen deadline=$((SECONDS + 30))
  screen=$(xdotool getdisplaygeometry | tr ' ' x)
  while ((SECONDS < deadline)); do
    [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')" = "$screen" ] && return
    sleep 0.05
  done
  fail "the window did not go full screen"
}

# go_to PHASE: from the program's start to PHASE, each key typed once the
# screen before it is up.
go_to() {
  shown ''
  [ "$1" = credits ] && return
  press x
  shown 'x'
  [ "$1" = enter_prompt ] && return
  press Return
  shown 'x{Enter}'
  [ "$1" = frame_number ] && return
  type_text 1
  press Return
  shown 'x{Enter}1{Enter}'
  case $1 in
    reply) type_text reflex; shown 'x{Enter}1{Enter}reflex' ;;
    score_panel) type_text a; press Return; shown 'x{Enter}1{Enter}a{Enter}' ;;
    pause)
      # The 1.5 s pause may pass before a busy machine looks; then the frame
      # is asked again, and the wrong reply goes in once more.
      local tries deadline
      expect_picture 'x{Enter}1{Enter}reflexo{Enter}' asked_again
      for tries in 1 2 3 4 5 6 7 8 9 10; do
        type_text reflexo
        press Return
        deadline=$((SECONDS + 30))
        while ((SECONDS < deadline)); do
          rejection_shown && return
          window_matches asked_again && continue 2
        done
      done
      fail "the rejection's pause never showed" ;;
    *) echo "no such phase: $1"; exit 1 ;;
  esac
}

# now_ms: a monotonic time in milliseconds.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# wait_for_end: waits for the program (killing it after 30 s, which only a
# hang reaches), and sets $status and $took (milliseconds since $started,
# set by the caller).
wait_for_end() {
  ( sleep 30; kill -KILL "$app_pid" 2>/dev/null ) &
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
