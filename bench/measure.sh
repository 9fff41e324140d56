# The measuring steps of bench/run.sh (and its tests), sourced: POSIX sh, awk and
# /proc. They expect $work, $probe and $DISPLAY, and keep the program under
# measurement in $app_pid and its window in $wid.

clock_ticks=$(getconf CLK_TCK)

# start_x_server WORK [SCREEN]: an X server of our own (SCREEN 1280x1024x24
# unless given), on the first free display, which it names on fd 3; sets
# xvfb_pid and exports DISPLAY, or returns 1 with the server's log in
# WORK/xvfb.log. A black root (-br): a window that has drawn nothing yet
# shows black.
start_x_server() {
  rm -f "$1/display"
  Xvfb -displayfd 3 -screen 0 "${2:-1280x1024x24}" -br -noreset -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  [ -s "$1/display" ] || return 1
  DISPLAY=:$(cat "$1/display")
  export DISPLAY
}

# CPU time of a process and all its threads, in clock ticks.
cpu_ticks() {
  # The command name may hold spaces and parentheses: count from the last ")".
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

now_ns() { date +%s%N; }

# cpu_percent PID SECONDS [KEY]: the process's CPU over SECONDS, in % of one
# core; KEY, when given, is pressed just after the first reading.
cpu_percent() {
  before=$(cpu_ticks "$1")
  t0=$(now_ns)
  if [ $# -ge 3 ]; then press "$3"; fi
  sleep "$2"
  after=$(cpu_ticks "$1")
  t1=$(now_ns)
  awk -v d="$((after - before))" -v hz="$clock_ticks" -v ns="$((t1 - t0))" \
    'BEGIN { printf "%.2f\n", 100 * d / hz / (ns / 1e9) }'
}

# The process's peak resident memory so far, in MiB.
peak_mib() { awk '/^VmHWM:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"; }

# elapsed_ms COMMAND...: wall time of one run of COMMAND, output discarded.
elapsed_ms() {
  t0=$(now_ns)
  "$@" >/dev/null 2>&1 || true
  t1=$(now_ns)
  awk -v ns="$((t1 - t0))" 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}

# first_frame PROGRAM: "MS LOOK_MS", start-up to the first lit frame and
# the probe's spacing between looks.
first_frame() {
  "$probe" quindora 10 "$1" 2>>"$work/programs.log" || fail "no first frame from $1: $(tail -3 "$work/programs.log")"
}

# start_window PROGRAM: runs it and waits for its window, which gets the focus.
start_window() {
  "$1" >>"$work/programs.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --classname '^quindora$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] || fail "no window from $1"
  xdotool windowfocus --sync "$wid"
}

stop_window() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# close_ms: the window closed as a window manager closes it
# (WM_DELETE_WINDOW, through $closer) to the program's end, in ms.
close_ms() {
  t0=$(now_ns)
  "$closer" "$wid" || true
  wait "$app_pid" 2>/dev/null || true
  t1=$(now_ns)
  app_pid=""
  awk -v ns="$((t1 - t0))" 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}

press() { xdotool key --window "$wid" "$1"; }
type_text() { xdotool type --window "$wid" --delay 20 "$1"; }

# The median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2
  }'
}

# print_table: lines of "FIGURE|PROGRAM|FLOOR|KIND|TARGET" in, the table out;
# KIND is ratio (PROGRAM <= TARGET x FLOOR), diff (PROGRAM <= FLOOR +
# TARGET), under (PROGRAM < TARGET) or least (PROGRAM >= TARGET, a score:
# FLOOR is -). Returns 1 when a figure fails.
print_table() {
  awk -F'|' '
    function row(a, b, c, d, e, f) { printf "%-38s %9s %9s %10s %14s  %s\n", a, b, c, d, e, f }
    BEGIN { row("figure", "program", "floor", "vs floor", "target", "result") }
    {
      p = $2 + 0; f = $3 + 0
      if ($4 == "ratio") {
        vs = f > 0 ? sprintf("x%.2f", p / f) : "-"
        ok = f > 0 && p <= $5 * f; target = sprintf("<= x%s", $5)
      } else if ($4 == "diff") {
        vs = sprintf("%+.2f", p - f); ok = p - f <= $5 + 1e-9; target = sprintf("<= floor+%s", $5)
      } else if ($4 == "least") {
        vs = "-"; ok = p >= $5; target = sprintf(">= %s", $5)
      } else {
        vs = sprintf("%+.2f", p - f); ok = p < $5; target = sprintf("< %s", $5)
      }
      row($1, $2, $3, vs, target, ok ? "pass" : "FAIL")
      if (!ok) failed = 1
    }
    END { exit failed }'
}
