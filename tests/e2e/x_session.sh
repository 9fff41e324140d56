# Sourced by the window tests: an X server of the test's own and the program
# in a window on it. Sets $work, $wid and $app_pid; cleans up on exit.

# require_tool TOOL PACKAGE: a test without TOOL is skipped, saying so, or
# fails under CI=true, where every test must run.
require_tool() {
  command -v "$1" >/dev/null && return 0
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 is not installed (Debian package $2)"
    exit 1
  fi
  echo "SKIP: $1 is not installed (Debian package $2)"
  exit 77
}
require_tool Xvfb xvfb
require_tool xdotool xdotool

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_x_server [SCREEN]: a free display number, which the server reports
# on a pipe; the screen 1280x1024x24 unless given.
start_x_server() {
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display
  read -r -t 10 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
}

# Openbox as the window manager, for what only one does (full screen,
# resizing, decorations), with its own default settings; returns once it
# runs its start-up command, which it does when it manages the screen.
start_window_manager() {
  require_tool openbox openbox
  mkfifo "$work/wm"
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable --startup "sh -c 'echo up >$work/wm'" \
    >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  read -r -t 10 _ <"$work/wm" || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }
}

# start_program QUINDORA [ARG...]: runs it (or a command that runs it), its
# output in $work/app.log, and waits for its window.
start_program() {
  "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --classname '^quindora$' | head -1 || true)
  [ -n "$wid" ] || { echo "no window"; cat "$work/app.log"; exit 1; }
  xdotool windowfocus --sync "$wid"
}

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
