#!/usr/bin/env python3
"""The browser edition measured in headless Chromium, and in headless
Firefox, each beside the floor page in the same browser.

    run.py WEB_BUILD_DIR [--repeats N] [--startups N] [--idle SECONDS]
           [--settle SECONDS] [--keep DIR] [--engines chromium,firefox]

WEB_BUILD_DIR is scripts/build-web.sh's build: its site/, quindora.html and
bench/ (the floor page, bench/web/floor.cpp). Both pages are served from
it by the tests' static server on 127.0.0.1 and opened in the tests'
clients, Chromium through DevTools (tests/browser/devtools.py), Firefox
through WebDriver BiDi (tests/browser/bidi.py), a fresh browser for each
run, so that every run is a learner's first visit. Prints one line a figure for
bench/run.sh's table, FIGURE|PROGRAM|FLOOR|KIND|TARGET; what it is doing
and the raw samples go to standard error (and to --keep). Exits 2 when it
cannot measure.

Each wait is for a condition (a mark, a key read, the live region's next
announcement) with a hard deadline; the only fixed intervals are the
settling time before the CPU is taken and the CPU's own window.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The tests' client is read, never compiled into the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "browser"))

import bidi  # noqa: E402
import devtools  # noqa: E402
import size_check  # noqa: E402
import workshop  # noqa: E402

# The browser edition's files as the last build that waited through
# Asyncify made them: its wasm, and emscripten's own script (41,937 bytes;
# the site's quindora.js, with the page's script, was 43,995).
ASYNCIFY_BUILD = {"wasm": 188157, "js": 41937}

# The floor paints one frame of this size: the viewport, in CSS and device
# pixels alike, of every run.
VIEWPORT = (640, 480)
MARK = "quindora-first-paint"
# The keys to frame 1's reply prompt, as tests/e2e/window_matches_replay.sh
# types them: each group once the one before has been read.
KEY_GROUPS = (("x",), ("Enter",), ("1", "Enter"))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
DEADLINE = 30.0
# The busy spell that tells the page's renderer from the browser's others.
PROBE_MS = 200


class CannotMeasure(Exception):
    pass


def log(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


# --- processes ---------------------------------------------------------------

def cpu_ticks(pid):
    """utime + stime of a process and all its threads, dead ones included."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def process_tree(root):
    """ROOT and every process below it."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(ppid, []).append(int(name))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def pss_kib(pid):
    """Pss of /proc/PID/smaps_rollup in KiB; 0 for a process gone."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def tree_ticks(pids):
    total = 0
    for pid in pids:
        try:
            total += cpu_ticks(pid)
        except OSError:
            pass  # gone since the list was made
    return total


def process_time(browser):
    """The page's renderer's CPU seconds, as the renderer itself counts them."""
    metrics = browser.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "ProcessTime")


def page_renderer(browser):
    """The pid of the renderer that runs the page. The browser lists its
    renderers (SystemInfo.getProcessInfo) but not which page each runs; the
    page's renderer tells its own CPU time (Performance.getMetrics). Across
    a busy spell of the page's, the page's renderer is the one whose CPU
    (from /proc) grew by the spell and reads what the renderer says."""
    renderers = [p["id"] for p in browser.send("SystemInfo.getProcessInfo", session=None)["processInfo"]
                 if p["type"] == "renderer"]
    before = {pid: cpu_ticks(pid) for pid in renderers}
    said_before = process_time(browser)
    browser.evaluate(f"(() => {{ const t = performance.now(); while (performance.now() - t < {PROBE_MS}); }})()")
    said = process_time(browser)
    after = {pid: cpu_ticks(pid) for pid in renderers}
    candidates = []
    for pid in renderers:
        grew = (after[pid] - before[pid]) / CLOCK_TICKS
        if grew >= PROBE_MS / 2000:
            candidates.append((abs(after[pid] / CLOCK_TICKS - said) + abs(grew - (said - said_before)), pid))
    if not candidates:
        raise CannotMeasure(f"no renderer among {renderers} ran the page's {PROBE_MS} ms busy spell")
    error, pid = min(candidates)
    if error > 0.1:
        raise CannotMeasure(f"the page's renderer says {said:.2f} s of CPU, none of {renderers} reads so")
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        if b"--type=renderer" not in f.read():
            raise CannotMeasure(f"process {pid} is no renderer")
    return pid


# --- the pages ---------------------------------------------------------------

# Resolves with the first paint's mark, its time from the navigation's start
# (the page's time origin); a PerformanceObserver sees it even when it came
# before the observer.
WAIT_MARK = """new Promise((resolve) => {
  const seen = (list) => list.getEntries().find((e) => e.name === %s);
  const observer = new PerformanceObserver((list) => {
    const mark = seen(list);
    if (mark) { observer.disconnect(); resolve(mark.startTime); }
  });
  observer.observe({type: 'mark', buffered: true});
})""" % json.dumps(MARK)

# Two animation frames: what the page drew last is on the screen.
TWO_FRAMES = "new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"

LIT_PIXELS = """(() => {
  const c = document.getElementById('screen');
  const copy = document.createElement('canvas');
  copy.width = c.width; copy.height = c.height;
  const ctx = copy.getContext('2d');
  ctx.drawImage(c, 0, 0);
  const d = ctx.getImageData(0, 0, c.width, c.height).data;
  let lit = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) lit++;
  return {width: c.width, height: c.height, lit: lit};
})()"""


# The page's clock (from its navigation's start) once canvas#screen of URL
# shows a lit pixel; null before (another document, no canvas yet, all
# black). Its copy of the canvas is kept between looks and let go once lit.
LOOK_LIT = """(() => {
  if (location.href !== %s) return null;
  const c = document.getElementById('screen');
  const now = performance.now();
  if (!c || c.width < 2 || c.height < 2) return null;
  let copy = window.quindoraBenchCopy;
  if (!copy || copy.width !== c.width || copy.height !== c.height) {
    copy = window.quindoraBenchCopy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
  }
  const ctx = copy.getContext('2d', {willReadFrequently: true});
  ctx.clearRect(0, 0, c.width, c.height);
  ctx.drawImage(c, 0, 0);
  const d = new Uint32Array(ctx.getImageData(0, 0, c.width, c.height).data.buffer);
  for (let i = 0; i < d.length; i++) {
    if (d[i] & 0xffffff) {
      copy.width = copy.height = 0;
      delete window.quindoraBenchCopy;
      return now;
    }
  }
  return null;
})()"""

# A look that lands mid-navigation finds no page to run in: looked again.
NAVIGATING = (devtools.ProtocolError,)


class Run:
    """One page in a browser of its own (LABEL floor, tutor or single)."""

    def __init__(self, server, path, label):
        self.label = label
        self.browser = devtools.Browser()
        try:
            self.browser.set_viewport(*VIEWPORT)
            self.browser.send("Performance.enable")
            self.url = server.url(path)
        except BaseException:
            self.browser.close()
            raise

    def close(self):
        self.browser.close()

    def start_navigation(self):
        """Page.navigate, returning once the browser took it (not at load)."""
        result = self.browser.send("Page.navigate", {"url": self.url}, timeout=DEADLINE)
        if result.get("errorText"):
            raise CannotMeasure(f"{self.label}: navigating to {self.url}: {result['errorText']}")

    def first_lit_ms(self):
        """The navigation started, then the canvas's pixels looked at over
        the protocol, one evaluation after another, until one is lit: the
        page's clock at that look (from the navigation's start), and the
        mean spacing of the looks, the most the figure can be late."""
        self.start_navigation()
        looks, first_look = 0, time.monotonic()
        while True:
            try:
                lit = self.browser.evaluate(LOOK_LIT % json.dumps(self.url))
            except NAVIGATING:
                lit = None
            looks += 1
            if lit is not None:
                return lit, 1000 * (time.monotonic() - first_look) / looks
            if time.monotonic() - first_look > DEADLINE:
                raise CannotMeasure(f"{self.label}: no lit pixel in {DEADLINE:.0f} s")

    def first_paint_ms(self):
        """The first paint's mark: its time from the start of the
        navigation; the canvas must then show a lit picture of the
        viewport's width. The page is then let load."""
        ms = self.browser.evaluate(WAIT_MARK, await_promise=True, timeout=DEADLINE)
        self.browser.wait_for("document.readyState === 'complete'", timeout=DEADLINE, what="the page's load")
        canvas = self.browser.evaluate(LIT_PIXELS)
        # The tutor's page may take a line below the canvas (the credits'
        # "press a key").
        if canvas["width"] != VIEWPORT[0] or not VIEWPORT[1] - 80 <= canvas["height"] <= VIEWPORT[1] \
                or canvas["lit"] == 0:
            raise CannotMeasure(f"{self.label}: after its first paint the canvas is {canvas['width']}x"
                                f"{canvas['height']} with {canvas['lit']} lit pixels")
        return ms

    def reader(self):
        return self.browser.evaluate("(document.getElementById('reader') || {}).textContent || ''")

    def to_reply_prompt(self):
        """The keys to frame 1's reply prompt. The tutor drops keys typed
        ahead of a prompt, so each group waits for the live region's
        announcement of what the one before led to (told once its screen is
        up and the program waits). The floor reads the same keys."""
        if self.label == "floor":
            for group in KEY_GROUPS:
                for key in group:
                    self.browser.press(key)
            count = sum(len(g) for g in KEY_GROUPS)
            self.browser.wait_for(f"document.body.dataset.keys === '{count}'", timeout=DEADLINE,
                                  what="the floor reading the keys")
            return
        for group in KEY_GROUPS:
            before = self.reader()
            for key in group:
                self.browser.press(key)
            self.browser.wait_for(f"(document.getElementById('reader') || {{}}).textContent !== {json.dumps(before)}",
                                  timeout=DEADLINE, what=f"an announcement after {' '.join(group)}")
        text = self.reader()
        if not text.startswith("01-"):
            raise CannotMeasure(f"after the keys the tutor announced {text[:80]!r}, not frame 01's reply prompt")

    def settle(self, seconds):
        self.browser.evaluate(TWO_FRAMES, await_promise=True, timeout=DEADLINE)
        if self.label == "tutor":
            # The site's offline store is filled once, after the first load.
            self.browser.evaluate("navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => true) : true",
                                  await_promise=True, timeout=DEADLINE)
        time.sleep(seconds)

    def cpu_percent(self, pid, seconds):
        """(the renderer's, every browser process's) CPU over SECONDS, in %
        of one core, from /proc: utime + stime of all their threads."""
        tree = process_tree(self.browser.pid)
        r0, b0, t0 = cpu_ticks(pid), tree_ticks(tree), time.monotonic()
        time.sleep(seconds)
        r1, b1, t1 = cpu_ticks(pid), tree_ticks(tree), time.monotonic()
        return 100 * (r1 - r0) / CLOCK_TICKS / (t1 - t0), 100 * (b1 - b0) / CLOCK_TICKS / (t1 - t0)

    def pss_mib(self, pid):
        """The renderer's proportional set size, from /proc: its share of
        every page it maps, shared ones split among their users."""
        return pss_kib(pid) / 1024

    def memory_mib(self):
        """The page's JS heap in use (Runtime.getHeapUsage) and the
        program's wasm memory (Module.HEAP8's buffer), in MiB."""
        heap = self.browser.send("Runtime.getHeapUsage")["usedSize"]
        wasm = self.browser.evaluate("Module.HEAP8.buffer.byteLength")
        return heap / 2**20, wasm / 2**20


class FirefoxRun(Run):
    """One page in a Firefox of its own, over WebDriver BiDi. Firefox tells
    no page's process, so its CPU is its whole process tree's; its memory
    is not measured."""

    def __init__(self, server, path, label):
        self.label = label
        self.browser = bidi.Browser()
        try:
            self.browser.set_viewport(*VIEWPORT)
            self.url = server.url(path)
        except BaseException:
            self.browser.close()
            raise

    def start_navigation(self):
        self.browser.send("browsingContext.navigate", {"context": self.browser.context, "url": self.url,
                                                       "wait": "none"}, timeout=DEADLINE)

    def pss_mib(self, pid):
        """Firefox's whole process tree's: it tells no page's process."""
        return sum(pss_kib(p) for p in process_tree(self.browser.pid)) / 1024

    def cpu_percent(self, pid, seconds):
        tree = process_tree(self.browser.pid)
        b0, t0 = tree_ticks(tree), time.monotonic()
        time.sleep(seconds)
        b1, t1 = tree_ticks(tree), time.monotonic()
        return None, 100 * (b1 - b0) / CLOCK_TICKS / (t1 - t0)


def measure(engine, server, args, note, samples):
    """The first frames and, in the first --repeats runs, the CPU (and in
    Chromium the memory) at frame 1's reply prompt, of the floor, the site
    and the single file in ENGINE."""
    runs = max(args.startups, args.repeats)
    prefix = "" if engine == "chromium" else "firefox_"
    make = Run if engine == "chromium" else FirefoxRun
    for i in range(runs):
        full = i < args.repeats
        for label, path in (("floor", "bench/floor.html"), ("tutor", "site/index.html"),
                            ("single", "quindora.html")):
            run = make(server, path, label)
            try:
                lit, spacing = run.first_lit_ms()
                note(f"{prefix}first_lit_{label}", lit)
                note(f"{prefix}look_spacing", spacing)
                note(f"{prefix}first_paint_{label}", run.first_paint_ms())
                if full:
                    run.to_reply_prompt()
                    run.settle(args.settle)
                    pid = page_renderer(run.browser) if engine == "chromium" else None
                    note(f"{prefix}pss_{label}", run.pss_mib(pid))
                if full and label != "single":
                    renderer, whole = run.cpu_percent(pid, args.idle)
                    if renderer is not None:
                        note(f"cpu_{label}", renderer)
                    note(f"{prefix}browser_cpu_{label}", whole)
                    if engine == "chromium":
                        heap, wasm = run.memory_mib()
                        note(f"heap_{label}", heap)
                        note(f"wasm_{label}", wasm)
                        note(f"memory_{label}", heap + wasm)
            finally:
                run.close()
        if full:
            log(f"{engine} run {i + 1} of {runs}: first lit pixel {samples[prefix + 'first_lit_tutor'][-1]:.1f} ms "
                f"(floor {samples[prefix + 'first_lit_floor'][-1]:.1f}, single file "
                f"{samples[prefix + 'first_lit_single'][-1]:.1f}), PSS {samples[prefix + 'pss_tutor'][-1]:.1f} MiB "
                f"(floor {samples[prefix + 'pss_floor'][-1]:.1f}), browser CPU "
                f"{samples[prefix + 'browser_cpu_tutor'][-1]:.2f} % (floor {samples[prefix + 'browser_cpu_floor'][-1]:.2f})")


# --- downloads ---------------------------------------------------------------

def gzip_bytes(path):
    with open(path, "rb") as f:
        return len(subprocess.run(["gzip", "-9c"], stdin=f, capture_output=True, check=True).stdout)


def download_kib(paths):
    return sum(gzip_bytes(p) for p in paths) / size_check.KIB


# --- the whole ---------------------------------------------------------------

def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description="The browser edition beside the floor page.")
    parser.add_argument("web_build")
    parser.add_argument("--repeats", type=int, default=5, help="runs of the CPU and memory figures")
    parser.add_argument("--startups", type=int, default=15, help="runs of the first frame")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of each CPU figure")
    parser.add_argument("--settle", type=float, default=2.0, help="seconds at the prompt before the CPU")
    parser.add_argument("--keep", help="a folder to keep the raw samples in")
    parser.add_argument("--engines", default="chromium,firefox", help="the browsers, comma-separated")
    args = parser.parse_args()

    site = os.path.join(args.web_build, "site")
    single = os.path.join(args.web_build, "quindora.html")
    floor_dir = os.path.join(args.web_build, "bench")
    floor_files = [os.path.join(floor_dir, n) for n in ("floor.html", "floor.js", "floor.wasm")]
    for path in [os.path.join(site, "index.html"), single] + floor_files:
        if not os.path.isfile(path):
            raise CannotMeasure(f"{path} is missing: build the browser edition first (make web)")

    samples = {}

    def note(name, value):
        samples.setdefault(name, []).append(round(value, 3))

    engines = [e for e in args.engines.split(",") if e]
    if "firefox" in engines and not os.access(bidi.FIREFOX, os.X_OK):
        raise CannotMeasure(f"{bidi.FIREFOX} is missing (Debian package firefox-esr)")
    runs = max(args.startups, args.repeats)
    # A hard limit on the whole: each wait has its own deadline, but a
    # browser that answers slowly at every step must not hold the run.
    limit = len(engines) * int(60 + 3 * 15 * runs + 2 * args.repeats * (args.idle + args.settle + 30)) + \
        30 * args.repeats

    def out_of_time(*_):
        raise CannotMeasure(f"not done in {limit} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(limit)
    with devtools.StaticServer(args.web_build) as server:
        for engine in engines:
            log(f"the browser: {runs} first frames and {args.repeats} runs of the other figures in {engine}, "
                f"viewport {VIEWPORT[0]}x{VIEWPORT[1]}")
            measure(engine, server, args, note, samples)
        if "chromium" in engines:
            log(f"the teacher's workshop: {args.repeats} runs of {workshop.KEYS} keys on {workshop.LINES} lines")
            for _ in range(args.repeats):
                up_to_date, key_wait = workshop.measure(server)
                note("workshop_up_to_date", up_to_date)
                note("workshop_key_wait", key_wait)

    # The site's: what the course page loads and its worker stores for a
    # learner, as the suite's size check counts it (not the teacher's pages).
    sizes = {
        "site": download_kib([os.path.join(site, n) for n in size_check.learner_files(site)]),
        "single": download_kib([single]),
        "floor": download_kib(floor_files),
    }
    samples["download_kib"] = sizes
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        with open(os.path.join(args.keep, "web_samples.txt"), "w") as f:
            json.dump(samples, f, indent=1)

    m = {name: median(values) for name, values in samples.items() if isinstance(values, list)}
    rows = []
    if "chromium" in engines:
        rows += [
            ("web: first lit pixel, site (ms)", m["first_lit_tutor"], m["first_lit_floor"], "ratio", "1.3"),
            ("web:   same, quindora.html (ms)", m["first_lit_single"], m["first_lit_floor"], "ratio", "1.3"),
            ("web: first paint mark, site (ms)", m["first_paint_tutor"], m["first_paint_floor"], "ratio", "1.3"),
            ("web:   same, quindora.html (ms)", m["first_paint_single"], m["first_paint_floor"], "ratio", "1.3"),
            ("web: renderer memory PSS, site (MiB)", m["pss_tutor"], m["pss_floor"], "diff", "24"),
            ("web:   same, quindora.html (MiB)", m["pss_single"], m["pss_floor"], "diff", "24"),
            ("web: renderer CPU, reply (% core)", m["cpu_tutor"], m["cpu_floor"], "diff", "0.5"),
            ("web:   whole browser CPU (% core)", m["browser_cpu_tutor"], m["browser_cpu_floor"], "diff", "0.5"),
            # The floor column: none; the longest over a run's keys, the median of the runs.
            ("web workshop: 1,000 lines, problems after a key (ms)", m["workshop_up_to_date"], 0, "under", "100"),
            ("web workshop:   longest wait of a key (ms)", m["workshop_key_wait"], 0, "under", "50"),
        ]
    if "firefox" in engines:
        rows += [
            ("web firefox: first lit pixel, site (ms)", m["firefox_first_lit_tutor"], m["firefox_first_lit_floor"],
             "ratio", "1.3"),
            ("web firefox:   same, quindora.html (ms)", m["firefox_first_lit_single"],
             m["firefox_first_lit_floor"], "ratio", "1.3"),
            ("web firefox: first paint mark, site (ms)", m["firefox_first_paint_tutor"],
             m["firefox_first_paint_floor"], "ratio", "1.3"),
            ("web firefox:   same, quindora.html (ms)", m["firefox_first_paint_single"],
             m["firefox_first_paint_floor"], "ratio", "1.3"),
            # Firefox tells no page's process: the whole tree's, beside the
            # floor's whole tree.
            ("web firefox: PSS, whole browser, site (MiB)", m["firefox_pss_tutor"], m["firefox_pss_floor"],
             "diff", "24"),
            ("web firefox:   same, quindora.html (MiB)", m["firefox_pss_single"], m["firefox_pss_floor"],
             "diff", "24"),
            ("web firefox: whole browser CPU, reply (% core)", m["firefox_browser_cpu_tutor"],
             m["firefox_browser_cpu_floor"], "diff", "0.5"),
        ]
    rows += [
        ("web: learner's download, site gzip (KiB)", sizes["site"], sizes["floor"], "under",
         str(size_check.SITE_GOAL // size_check.KIB)),
        ("web: learner's download, quindora.html gzip (KiB)", sizes["single"], sizes["floor"], "under",
         str(size_check.SINGLE_GOAL // size_check.KIB)),
    ]
    if "chromium" in engines:
        rows.append(("web: page memory, JS + wasm (MiB)", m["memory_tutor"], m["memory_floor"], "under", "32"))
    rows += [
        # Beside the last build that waited through Asyncify: the program
        # now returns to the page at each wait, so the sizes may only shrink.
        ("web: quindora.wasm (bytes; Asyncify build)", os.path.getsize(os.path.join(site, "quindora.wasm")),
         ASYNCIFY_BUILD["wasm"], "under", str(ASYNCIFY_BUILD["wasm"])),
        # emscripten's script alone: the site's also holds the page's own.
        ("web: emscripten's quindora.js (bytes; Asyncify build)",
         os.path.getsize(os.path.join(args.web_build, "app", "web", "program", "quindora.js")),
         ASYNCIFY_BUILD["js"], "under", str(ASYNCIFY_BUILD["js"])),
    ]
    for name, program, floor, kind, target in rows:
        print(f"{name}|{program:.2f}|{floor:.2f}|{kind}|{target}")
    for engine in engines:
        prefix = "" if engine == "chromium" else "firefox_"
        log(f"{engine}: the canvas was looked at every {m[prefix + 'look_spacing']:.1f} ms (median), "
            f"the most a first lit pixel can be late")
    if "chromium" in engines:
        log(f"browser: JS heap {m['heap_tutor']:.2f} MiB (floor {m['heap_floor']:.2f}), wasm memory "
            f"{m['wasm_tutor']:.2f} MiB (floor {m['wasm_floor']:.2f})")


if __name__ == "__main__":
    try:
        main()
    except (CannotMeasure, devtools.Timeout, devtools.ProtocolError, devtools.BrowserGone, FileNotFoundError) as error:
        print(f"bench: the browser: {error}", file=sys.stderr)
        sys.exit(2)
