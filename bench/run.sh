#!/bin/sh
# Measures the tutor in its window beside a minimal SDL2 floor, both on an X
# server of their own, then the browser edition in headless Chromium and
# Firefox beside a minimal wasm page (bench/web), and prints one table: each figure's
# median over the repeats, the floor's median, the ratio or difference, the
# target, pass/fail.
#   bench/run.sh BUILD_DIR
# BENCH_REPEATS (5), BENCH_STARTUP_REPEATS (15: a start-up is short and
# noisy), BENCH_IDLE_SECONDS (10) and BENCH_KEEP=DIR (keep the raw samples
# there) change the run; a shorter one is only a smoke run. The browser
# edition is built first (scripts/build-web.sh, into WEB_BUILD_DIR,
# build-web by default); BENCH_WEB=0 leaves it out. Lighthouse's mobile run
# on the served site needs its pinned install in BUILD_DIR/bench/lighthouse
# (make bench puts it there).
# Exits 1 when a figure misses its target, 2 when it cannot measure.
set -eu

build=${1:?usage: bench/run.sh BUILD_DIR}
repeats=${BENCH_REPEATS:-5}
startups=${BENCH_STARTUP_REPEATS:-15}
idle=${BENCH_IDLE_SECONDS:-10}
pause=1.5
bench=$(cd "$(dirname "$0")" && pwd)
course=$bench/../tests/scenarios/whole_course.keys

tutor=$build/quindora
replay=$build/quindora-replay
floor=$build/bench/quindora-bench-floor
probe=$build/bench/quindora-bench-first-frame
closer=$build/tests/faults/wm_close
toner=$build/bench/quindora-bench-tone
repaint=$build/bench/quindora-bench-repaint
course_timer=$build/bench/quindora-bench-course-file

fail() {
  echo "bench: $*" >&2
  exit 2
}
for file in "$tutor" "$replay" "$floor" "$probe" "$closer" "$toner" "$repaint" "$course_timer"; do
  [ -x "$file" ] || fail "$file is missing: build the project first (make build)"
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test)"
done
# scripts/build-web.sh works from the top of the tree: both builds named
# from there.
top=$(cd "$bench/.." && pwd)
web_build=${WEB_BUILD_DIR:-build-web}
case $web_build in /*) ;; *) web_build=$top/$web_build ;; esac
if [ "${BENCH_WEB:-1}" != 0 ]; then
  for tool in emcc chromium firefox-esr python3 gzip; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test), or set BENCH_WEB=0"
  done
  lighthouse=$build/bench/lighthouse/node_modules/.bin/lighthouse
  [ -x "$lighthouse" ] ||
    fail "$lighthouse is missing: tests/browser/npm_packages.sh ../../bench/lighthouse $build/bench/lighthouse (make bench does), or set BENCH_WEB=0"
fi
[ -f "$course" ] || fail "$course is missing"

. "$bench/measure.sh"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid"
  if [ -n "${BENCH_KEEP:-}" ]; then
    mkdir -p "$BENCH_KEEP" && cp "$work"/*.txt "$work"/*.log "$work"/*.json "$BENCH_KEEP"/ 2>/dev/null || :
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM HUP

start_x_server "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# Without a sound card SDL tries each sound server and ALSA before it gives
# up, and the tutor runs silently: that is the path measured. The start-up
# is also measured with SDL's dummy sound device, which skips the search;
# not the CPU figures, as its audio thread wakes a hundred times a second.
echo "bench: $startups start-ups and $repeats runs of each other figure on display $DISPLAY ($(nproc) cores)" >&2

# 1. Start-up to the first lit frame, the three programs taking turns.
for i in $(seq "$startups"); do
  first_frame "$floor" >>"$work/startup_floor.txt"
  first_frame "$tutor" >>"$work/startup_tutor.txt"
  SDL_AUDIODRIVER=dummy first_frame "$tutor" >>"$work/startup_tutor_dummy.txt"
done

# 2-5, 7. Idle CPU, the rejection pause, peak memory and the end once the
# window is closed, a run of each program
# in turn so that a busy spell on the machine hits both alike.
for i in $(seq "$repeats"); do
  echo "bench: run $i of $repeats" >&2
  start_window "$floor" floor
  sleep 1
  cpu_percent "$app_pid" "$idle" >>"$work/idle_floor.txt"
  cpu_percent "$app_pid" "$pause" >>"$work/pause_floor.txt"
  peak_mib "$app_pid" >>"$work/memory_floor.txt"
  close_ms >>"$work/close_floor.txt"

  start_window "$tutor" tutor
  sleep 1
  press space                          # the credits go on to the ENTER prompt
  sleep 1
  cpu_percent "$app_pid" "$idle" >>"$work/idle_enter.txt"
  press Return
  sleep 0.5
  type_text 1
  press Return                         # frame 1 and its reply prompt
  sleep 2
  cpu_percent "$app_pid" "$idle" >>"$work/idle_reply.txt"
  type_text xyz
  sleep 0.5
  cpu_percent "$app_pid" "$pause" Return >>"$work/pause_tutor.txt"
  sleep 1
  peak_mib "$app_pid" >>"$work/memory_tutor.txt"
  close_ms >>"$work/close_tutor.txt"             # at the reply prompt
done

# 6. The whole course through the replay tool, right replies only; beside it
# the tool on an empty script: starting it and loading the course.
: >"$work/empty.keys"
"$replay" "$course" >"$work/course.log" 2>&1 || true
grep -q 'PERGUNTAS: *76 *ERROS: *0 ' "$work/course.log" && grep -q '^--- exit 0' "$work/course.log" ||
  fail "$course did not take the right-replies path to the end: see the replay's output"
for i in $(seq "$repeats"); do
  elapsed_ms "$replay" "$work/empty.keys" >>"$work/replay_empty.txt"
  elapsed_ms "$replay" "$course" >>"$work/replay_course.txt"
done

# 8. The length of a two-tick tone, against its 113.3 ms.
for i in $(seq "$repeats"); do
  "$toner" 20 2>>"$work/programs.log" >>"$work/tone.txt" || fail "no tone length: $(tail -3 "$work/programs.log")"
done

# 14. Reading and checking a course file of 99 frames, beside the shipped
# course's 54. Each run prints the medians of 200 reads.
for i in $(seq "$repeats"); do
  "$course_timer" 200 "$top/content/reflexo.curso" >>"$work/course_file.txt" 2>>"$work/programs.log" ||
    fail "no course file figure: $(tail -1 "$work/programs.log")"
done

kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# 7. A full repaint in full screen on a 1920x1080 display, on a server of
# its own: the scaler into the window's surface (1440x1080 and the bars)
# beside one colour filling it. Each run prints the medians of 100.
start_x_server "$work" 1920x1080x24 || fail "Xvfb did not start at 1920x1080: $(cat "$work/xvfb.log")"
for i in $(seq "$repeats"); do
  "$repaint" 100 >>"$work/repaint.txt" 2>>"$work/programs.log" || fail "no repaint figure: $(tail -1 "$work/programs.log")"
done
grep -q ' 1920x1080$' "$work/repaint.txt" || fail "the repaint was not at 1920x1080: $(tail -1 "$work/repaint.txt")"
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# 10-13. The browser edition, built from this tree with the native build's
# generators, in headless Chromium and in headless Firefox, each beside the
# floor page in the same browser; run.py prints its rows in the table's form.
if [ "${BENCH_WEB:-1}" != 0 ]; then
  echo "bench: building the browser edition in $web_build" >&2
  BUILD_DIR=$(cd "$build" && pwd) WEB_BUILD_DIR=$web_build "$top/scripts/build-web.sh" >"$work/web_build.log" 2>&1 ||
    fail "the browser edition did not build: $(tail -5 "$work/web_build.log")"
  web_status=0
  python3 "$bench/web/run.py" "$web_build" --repeats "$repeats" --startups "$startups" --idle "$idle" \
    --keep "$work" >"$work/web_rows.txt" || web_status=$?
  [ "$web_status" = 0 ] || fail "the browser edition could not be measured (status $web_status)"
  echo "bench: Lighthouse's mobile run on the served site, $repeats runs" >&2
  python3 "$bench/web/lighthouse.py" "$web_build" "$lighthouse" --repeats "$repeats" --keep "$work" \
    >>"$work/web_rows.txt" || fail "Lighthouse could not measure the site"
  # Where its bytes are: the wasm by section and origin, the script by part.
  # Printed after the figures, which a failure here does not lose.
  sizes_status=0
  python3 "$bench/web/sizes.py" "$web_build" >"$work/web_sizes.txt" 2>&1 || sizes_status=$?
fi

# startup_tutor.txt holds "ms look_ms" lines: the second column is the probe's
# spacing between looks, the resolution of the first.
median_of() { cut -d' ' -f1 "$work/$1" | median; }
look=$(cat "$work"/startup_*.txt | cut -d' ' -f2 | median)
{
  echo "startup to first frame (ms)|$(median_of startup_tutor.txt)|$(median_of startup_floor.txt)|ratio|1.3"
  echo "  same, SDL_AUDIODRIVER=dummy (ms)|$(median_of startup_tutor_dummy.txt)|$(median_of startup_floor.txt)|ratio|1.3"
  echo "idle CPU, ENTER prompt (% core)|$(median_of idle_enter.txt)|$(median_of idle_floor.txt)|diff|0.1"
  echo "idle CPU, reply prompt (% core)|$(median_of idle_reply.txt)|$(median_of idle_floor.txt)|under|0.5"
  echo "CPU, rejection pause (% core)|$(median_of pause_tutor.txt)|$(median_of pause_floor.txt)|under|2"
  echo "peak memory VmHWM (MiB)|$(median_of memory_tutor.txt)|$(median_of memory_floor.txt)|ratio|1.3"
  echo "replay, whole course (ms)|$(median_of replay_course.txt)|$(median_of replay_empty.txt)|under|100"
  echo "window closed to program gone (ms)|$(median_of close_tutor.txt)|$(median_of close_floor.txt)|under|100"
  echo "tone of 2 ticks (ms)|$(median_of tone.txt)|113.3|diff|20"
  echo "repaint, full screen 1920x1080 (ms)|$(median_of repaint.txt)|$(cut -d' ' -f2 "$work/repaint.txt" | median)|under|5"
  echo "course file, 99 frames, read+check (ms)|$(median_of course_file.txt)|$(cut -d' ' -f2 "$work/course_file.txt" | median)|under|5"
  [ "${BENCH_WEB:-1}" = 0 ] || cat "$work/web_rows.txt"
} >"$work/table.txt"
status=0
print_table <"$work/table.txt" || status=1
tick() { awk -v t="$clock_ticks" -v s="$1" 'BEGIN { printf "%.2f", 100 / t / s }'; }
echo "Medians of $startups start-ups and of $repeats runs. Floor: quindora-bench-floor; for the replay, the tool on an empty script;"
echo "for the tone, its nominal length; for the repaint, the window's surface filled with one colour;"
echo "for the course file, the shipped course (54 frames) read and checked the same way."
echo "CPU from utime+stime: one clock tick is $(tick "$idle") points over ${idle} s, $(tick "$pause") over ${pause} s."
echo "Start-up: the window was read back every $look ms (median), the most a start-up figure can be late."
if [ "${BENCH_WEB:-1}" != 0 ]; then
  echo "web: headless Chromium and Firefox, a fresh browser each run, viewport 640x480; floor: $web_build/bench/floor.html."
  echo "web: first lit pixel from the navigation's start, the canvas read over the protocol until one is lit; first"
  echo "web: paint's mark, to the page's 'quindora-first-paint'; CPU of the page's renderer (and of every browser"
  echo "web: process) from /proc at frame 1's reply prompt; PSS of the page's renderer there; memory: JS heap + wasm."
  echo "web firefox: the same over WebDriver BiDi; CPU and PSS over Firefox's whole process tree (it tells no page's process)."
  echo "Lighthouse: $("$lighthouse" --version), mobile (its default), the median of $repeats runs, the site gzip-encoded over http on 127.0.0.1."
  echo
  echo "Where the browser edition's bytes are (bench/web/sizes.py):"
  echo
  cat "$work/web_sizes.txt"
  if [ "$sizes_status" != 0 ]; then
    echo "bench: the browser edition's sizes could not be read (status $sizes_status)" >&2
    status=2
  fi
fi
exit $status
