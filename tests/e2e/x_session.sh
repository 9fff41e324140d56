# Sourced by the window tests: an X server of the test's own and the program
# in a window on it. Sets $work, $wid and $app_pid; cleans up on exit.

source "$(dirname "${BASH_SOURCE[0]}")/../support/needs.sh"
needs Xvfb xvfb xdotool xdotool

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

# same_picture SCRIPT NAME: waits until the window, scaled back to the
# screen's size, shows the replay tool's picture after the keys of SCRIPT
# (the cell under the editing mark aside); needs $replay and ImageMagick.
same_picture() {
  local script=$1 name=$2
  mkdir -p "$work/$name"
  printf '%s{shot}' "$script" | "$replay" --png "$work/$name" - >"$work/$name/dump.txt"
  local header
  header=$(grep -m1 '^--- shot 1 ' "$work/$name/dump.txt")
  local cursor=${header#*cursor }
  cursor=${cursor%% *}
  local row=${cursor%,*} column=${cursor#*,}
  local x=$(( (column - 1) * 8 )) y=$(( (row - 1) * 16 ))
  local mask="rectangle $x,$y $((x + 7)),$((y + 15))"
  convert "$work/$name/shot-1.png" -fill black -draw "$mask" "$work/$name/expected.png"
  local differing="" deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    import -window "$wid" "$work/$name/window.png"
    convert "$work/$name/window.png" -sample 640x480\! -fill black -draw "$mask" "$work/$name/actual.png"
    differing=$(compare -metric AE "$work/$name/expected.png" "$work/$name/actual.png" null: 2>&1 || true)
    [ "$differing" = 0 ] && return 0
    sleep 0.1
  done
  echo "$name: the window differs from the replay in $differing pixels"
  return 1
}
