# Sourced by the tests that need an X server (the window's, its faults', the
# browser's in a window): an X server of the test's own and the program in a
# window on it. Sets $work, $wid and $app_pid; cleans up on exit.

source "$(dirname "${BASH_SOURCE[0]}")/needs.sh"
needs Xvfb xvfb xdotool xdotool

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  # The server gone, its display number and sockets with it, before the
  # next test may pick the number.
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# start_x_server [SCREEN]: a free display number, which the server reports
# on a pipe; the screen 1280x1024x24 unless given. Without -noreset the
# server resets whenever its last client leaves, and a client that connects
# meanwhile is turned away: a tenth of them on a busy machine.
start_x_server() {
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display
  read -r -t 30 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
  # Ready once a client gets in.
  local deadline=$((SECONDS + 30))
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    ((SECONDS < deadline)) || { echo "the X server on $DISPLAY takes no client"; x_server_state; exit 1; }
    sleep 0.05
  done
}

# What a failure needs to know of the X server.
x_server_state() {
  echo "--- the X server on $DISPLAY (pid $xvfb_pid):"
  kill -0 "$xvfb_pid" 2>/dev/null && echo "running" || echo "not running"
  ls -l "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X${DISPLAY#:}-lock" 2>&1
  cat "$work/xvfb.log"
}

# Openbox as the window manager, for what only one does (full screen,
# resizing, decorations), with its own default settings; returns once it
# runs its start-up command, which it does when it manages the screen.
start_window_manager() {
  needs openbox openbox
  mkfifo "$work/wm"
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable --startup "sh -c 'echo up >$work/wm'" \
    >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  read -r -t 30 _ <"$work/wm" || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }
}

# start_program QUINDORA [ARG...]: runs it (or a command that runs it), its
# output in $work/app.log, and waits for its window. A busy server can turn
# a connection away for a moment, so the search is tried again until then.
start_program() {
  "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=""
  local deadline=$((SECONDS + 30))
  while [ -z "$wid" ] && ((SECONDS < deadline)); do
    kill -0 "$app_pid" 2>/dev/null || break
    wid=$(xdotool search --onlyvisible --classname '^quindora$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] || sleep 0.05
  done
  [ -n "$wid" ] || { echo "no window"; cat "$work/app.log"; x_server_state; exit 1; }
  xdotool windowfocus --sync "$wid"
}

# press KEY...: keys into the window; type_text TEXT: text into it.
press() { xdotool key --window "$wid" "$@"; }
type_text() { xdotool type --window "$wid" --delay 20 -- "$1"; }

# Waits for the program to end; fails unless its status is $1.
expect_exit_status() {
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  if [ "$status" != "$1" ]; then
    echo "the program ended with status $status"
    cat "$work/app.log"
    exit 1
  fi
}

# window_picture FILE: the window's centred 4:3 picture, in a window or full
# screen, into FILE at its own size; fails when the window cannot be read.
window_picture() {
  import -window "$wid" "$work/window.png" 2>/dev/null || return 1
  local w h pw ph
  read -r w h < <(identify -format '%w %h' "$work/window.png")
  pw=$w ph=$((w * 3 / 4))
  ((ph <= h)) || { ph=$h; pw=$((h * 4 / 3)); }
  convert "$work/window.png" -crop "${pw}x${ph}+$(((w - pw) / 2))+$(((h - ph) / 2))" +repage "$1"
}

# expect_picture SCRIPT NAME: the replay tool's picture after the keys of
# SCRIPT, in $work/NAME, with the cell under the editing mark blacked out
# (the mark blinks). Needs $replay.
expect_picture() {
  local script=$1 name=$2
  mkdir -p "$work/$name"
  printf '%s{shot}' "$script" | "$replay" --png "$work/$name" - >"$work/$name/dump.txt"
  local header
  header=$(grep -m1 '^--- shot 1 ' "$work/$name/dump.txt")
  local cursor=${header#*cursor }
  cursor=${cursor%% *}
  local row=${cursor%,*} column=${cursor#*,} height=16
  [[ "$header" == *"mode 640x200"* ]] && height=8
  local x=$(( (column - 1) * 8 )) y=$(( (row - 1) * height ))
  echo "rectangle $x,$y $((x + 7)),$((y + height - 1))" >"$work/$name/mask"
  identify -format '%wx%h' "$work/$name/shot-1.png" >"$work/$name/size"
  convert "$work/$name/shot-1.png" -fill black -draw "$(cat "$work/$name/mask")" "$work/$name/expected.png"
}

# window_matches NAME: one look: the window shows the picture of
# expect_picture NAME, scaled back to the screen's size. Sets $differing.
window_matches() {
  local name=$1
  differing="(no picture)"
  window_picture "$work/$name/window.png" || return 1
  convert "$work/$name/window.png" -sample "$(cat "$work/$name/size")!" \
    -fill black -draw "$(cat "$work/$name/mask")" "$work/$name/actual.png"
  differing=$(compare -metric AE "$work/$name/expected.png" "$work/$name/actual.png" null: 2>&1 || true)
  [ "$differing" = 0 ]
}

# same_picture SCRIPT NAME: waits until the window shows the replay tool's
# picture after the keys of SCRIPT (30 s, which only a hang reaches).
same_picture() {
  expect_picture "$1" "$2"
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    window_matches "$2" && return 0
    sleep 0.1
  done
  echo "$2: the window differs from the replay in $differing pixels"
  return 1
}

# type_once_taken SCRIPT TEXT NAME: types TEXT after the keys of SCRIPT and
# waits until the window shows it. For a step that leaves the screen as it
# was (an empty reply): the program may still be dropping keys typed ahead
# of its prompt, so TEXT is typed again while the window goes on showing
# the screen of SCRIPT alone. TEXT is best one character: a drop could take
# the start of a longer one and leave the rest.
type_once_taken() {
  local script=$1 text=$2 name=$3
  expect_picture "$script" "${name}_before"
  expect_picture "$script$text" "$name"
  local deadline=$((SECONDS + 30)) typed=$SECONDS
  type_text "$text"
  while ((SECONDS < deadline)); do
    window_matches "$name" && return 0
    if ((SECONDS - typed >= 3)) && window_matches "${name}_before"; then
      type_text "$text"
      typed=$SECONDS
    fi
    sleep 0.1
  done
  echo "$name: the window never showed '$text' typed after '$script'"
  return 1
}
