# Sourced by the window tests: an X server of the test's own and the program
# in a window on it. Sets $work, $wid and $app_pid; cleans up on exit.

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, which the server reports on a pipe.
start_x_server() {
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display
  read -r -t 10 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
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
