"""What the browser cases share: the replay tool's screens for a key script,
key scripts typed through the protocol, waiting until the canvas shows a
screen (checked by picture_check), the live region's announcements, and
the checks every case ends with (nothing on the console, no request to
another origin).
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import traceback
import zlib
from urllib.parse import urlsplit

import bidi
import devtools
from devtools import CTRL, DEADLINE


class CaseFailure(Exception):
    """What the page did wrong, with its evidence."""


# --- the replay tool's screens ------------------------------------------------

def read_png(path):
    """(width, height, RGB bytes) of an 8-bit PNG, RGB or palette, any filter."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, palette = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 3) or interlace:
                raise ValueError(f"{path}: an 8-bit RGB or palette PNG without interlace only")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    step = 3 if colour == 2 else 1
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if colour == 3:
        pixels = b"".join(palette[3 * k:3 * k + 3] for k in pixels)
    return width, height, pixels


class Screen:
    """One shot of the replay tool: the picture (as PPM), its mode, the
    cursor (row, column) and the text of its rows (trailing spaces gone)."""

    def __init__(self, script, ppm, width, height, cursor, rows, rgb):
        self.script, self.ppm, self.width, self.height = script, ppm, width, height
        self.cursor, self.rows, self.rgb = cursor, rows, rgb

    @property
    def cell_height(self):
        return self.height // (30 if self.height == 480 else 25)

    @property
    def mark_cell(self):
        """X,Y,W,H of the cell under the cursor, where the page shows the
        blinking editing mark: left out of every comparison."""
        row, column = self.cursor
        return f"{(column - 1) * 8},{(row - 1) * self.cell_height},8,{self.cell_height}"

    def text(self):
        return "\n".join(self.rows)


class Replay:
    """The replay tool's screen after a key script, each run once: on the
    course built in, or on the course file COURSE."""

    def __init__(self, replay, work, course=None):
        self.replay = replay
        self.work = work
        self.course = ["--course", course] if course else []
        self._screens = {}

    def screen(self, script):
        if script in self._screens:
            return self._screens[script]
        folder = os.path.join(self.work, f"replay-{len(self._screens) + 1:02d}")
        os.makedirs(folder, exist_ok=True)
        run = subprocess.run([self.replay, "--png", folder] + self.course + ["-"], input=(script + "{shot}").encode("utf-8"),
                             capture_output=True, timeout=DEADLINE)
        dump = run.stdout.decode("utf-8")
        with open(os.path.join(folder, "script.keys"), "w", encoding="utf-8") as f:
            f.write(script)
        with open(os.path.join(folder, "dump.txt"), "w", encoding="utf-8") as f:
            f.write(dump)
        header = re.search(r"^--- shot 1 mode (\d+)x(\d+) cursor (\d+),(\d+) .*$", dump, re.M)
        if not header or run.returncode == 2:
            raise CaseFailure(f"the replay tool took no shot after {script!r}: {run.stderr.decode()}")
        width, height = int(header.group(1)), int(header.group(2))
        rows = []
        for line in dump[header.end() + 1:].splitlines():
            if not line.startswith("|"):
                break
            rows.append(line[1:-1].rstrip())
        w, h, rgb = read_png(os.path.join(folder, "shot-1.png"))
        if (w, h) != (width, height):
            raise CaseFailure(f"the replay's picture is {w}x{h}, its dump says {width}x{height}")
        ppm = os.path.join(folder, "expected.ppm")
        devtools.write_ppm(ppm, w, h, _rgb_to_rgba(rgb))
        screen = Screen(script, ppm, width, height, (int(header.group(3)), int(header.group(4))), rows, rgb)
        self._screens[script] = screen
        return screen


def _rgb_to_rgba(rgb):
    rgba = bytearray(len(rgb) // 3 * 4)
    rgba[0::4], rgba[1::4], rgba[2::4] = rgb[0::3], rgb[1::3], rgb[2::3]
    return rgba


# At a fraction, the share of the pixels changed since the step before
# whose block centres must be within the near distance of the new colour.
CHANGED_SHARE = 0.9
NEAR = 64


def changed_pixels_shown(screen, previous, canvas_width, rgba, rect):
    """(share, count) of the source pixels where SCREEN differs from
    PREVIOUS (SCREEN's mark cell left out) whose block centre on the canvas
    is near SCREEN's colour there."""
    if (screen.width, screen.height) != (previous.width, previous.height):
        return 1.0, 0
    x0, y0, w, h = rect
    sx, sy = w / screen.width, h / screen.height
    skip = [tuple(map(int, screen.mark_cell.split(",")))]
    counted = near = 0
    new, old = screen.rgb, previous.rgb
    for j in range(screen.height):
        row = j * screen.width * 3
        if new[row:row + screen.width * 3] == old[row:row + screen.width * 3]:
            continue
        y = y0 + int((j + 0.5) * sy)
        for i in range(screen.width):
            k = row + 3 * i
            if new[k:k + 3] == old[k:k + 3]:
                continue
            if any(sx0 <= i < sx0 + sw and sy0 <= j < sy0 + sh for sx0, sy0, sw, sh in skip):
                continue
            x = x0 + int((i + 0.5) * sx)
            p = (y * canvas_width + x) * 4
            counted += 1
            near += all(abs(rgba[p + c] - new[k + c]) <= NEAR for c in range(3))
    return (near / counted if counted else 1.0), counted


def picture_rect(width, height):
    """The largest centred 4:3 rectangle in width x height, as the window's
    scaler places it (backends/scaler/picture_rect.cpp): X, Y, W, H."""
    width, height = max(width, 1), max(height, 1)
    w, h = width, height
    if width * 3 >= height * 4:
        w = (height * 4 + 1) // 3
    else:
        h = max((width * 3 + 2) // 4, 1)
    return (width - w) // 2, (height - h) // 2, w, h


# --- key scripts --------------------------------------------------------------

# The replay tool's key tokens, as the window's keys.
_TOKENS = {
    "Enter": ("Enter", 0), "Esc": ("Escape", 0), "Bksp": ("Backspace", 0), "Tab": ("Tab", 0),
    "Del": ("Delete", 0), "Ins": ("Insert", 0), "Home": ("Home", 0), "End": ("End", 0),
    "Left": ("ArrowLeft", 0), "Right": ("ArrowRight", 0), "Up": ("ArrowUp", 0), "Down": ("ArrowDown", 0),
    "Break": ("Pause", CTRL), "CtrlC": ("c", CTRL), "lbrace": ("{", 0), "rbrace": ("}", 0),
}
_TOKENS.update({f"F{n}": (f"F{n}", 0) for n in range(1, 11)})


def type_script(browser, script):
    """Types a replay key script: each {Token} as its key, each character
    as its key on a US keyboard, or as composed text when it has none."""
    pos = 0
    while pos < len(script):
        if script[pos] == "{":
            end = script.index("}", pos)
            key, modifiers = _TOKENS[script[pos + 1:end]]
            browser.press(key, modifiers)
            pos = end + 1
        else:
            if script[pos] not in "\r\n":
                browser.type_text(script[pos])
            pos += 1


# --- the tutor's page -----------------------------------------------------------

# Installed before the page's own scripts: every text the live region
# holds, in order, so that no announcement is missed between two looks.
_ANNOUNCEMENT_LOG = r"""
window.__announcements = [];
document.addEventListener('DOMContentLoaded', () => {
  const reader = document.getElementById('reader');
  if (!reader) return;
  const note = () => {
    const text = reader.textContent;
    const log = window.__announcements;
    if (log.length === 0 || log[log.length - 1] !== text) log.push(text);
  };
  note();
  new MutationObserver(note).observe(reader, {childList: true, characterData: true, subtree: true});
});
"""


# Installed before the page's own scripts too: what the page's events
# said last, as a listener on the document hears them: the cursor's row
# (quindoracursor's detail) and when the run ended (the tutor's `ended`).
_PAGE_EVENT_LOG = r"""
window.__cursor = {top: -1, bottom: -1};
window.__endedAt = -1;
document.addEventListener('quindoracursor', (e) => { window.__cursor = e.detail; });
document.addEventListener('quindora', (e) => {
  if (e.detail.type === 'ended') window.__endedAt = performance.now();
  else if (e.detail.type === 'phase' && e.detail.phase === 'credits') window.__endedAt = -1;
});
"""


class TutorPage:
    """The browser edition in a page, with the replay tool's screens to
    compare it with."""

    def __init__(self, browser, replay, picture_check, work, canvas="canvas#screen"):
        self.browser, self.replay, self.picture_check, self.work = browser, replay, picture_check, work
        # The canvas the tutor draws on: the page's, or the workshop's try pane's.
        self.canvas = canvas
        self._shots = 0
        browser.add_init_script(_ANNOUNCEMENT_LOG)
        browser.add_init_script(_PAGE_EVENT_LOG)

    def open(self, url):
        self.browser.navigate(url)
        self.wait_running()

    def wait_running(self):
        state = self.browser.wait_for("document.body && document.body.dataset.program !== 'loading' && "
                                      "document.body.dataset.program", what="the tutor running")
        if state != "running":
            raise CaseFailure(f"the page went from loading to {state!r}, not 'running'")
        focused = self.browser.evaluate("document.activeElement && document.activeElement.id")
        if focused != "keys":
            raise CaseFailure(f"the focus is on {focused!r}, not the text field #keys")

    def canvas_geometry(self):
        """The canvas's backing size, its CSS size, the viewport and the
        device pixel ratio."""
        return self.browser.evaluate("""(() => {
          const c = document.getElementById('screen');
          const r = c.getBoundingClientRect();
          const lines = ['lines', 'ended'].map((id) => document.getElementById(id))
            .reduce((sum, e) => sum + (e ? e.getBoundingClientRect().height : 0), 0);
          return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height,
                  left: r.left, top: r.top, innerWidth, innerHeight, dpr: devicePixelRatio, lines};
        })()""")

    def check_canvas_fills_viewport(self):
        """The canvas covers the viewport but for the page's lines below it
        (to within a CSS pixel, which a zoom's fractions leave) and its
        backing store is its CSS size in device pixels (to within the one
        pixel that snapping may take)."""
        g = self.canvas_geometry()
        want = (g["cssWidth"] * g["dpr"], g["cssHeight"] * g["dpr"])
        if g["left"] != 0 or g["top"] != 0 or abs(g["cssWidth"] - g["innerWidth"]) >= 1 \
                or abs(g["cssHeight"] + g["lines"] - g["innerHeight"]) >= 1 \
                or abs(g["width"] - want[0]) > 1 or abs(g["height"] - want[1]) > 1:
            raise CaseFailure(f"the canvas does not fill the viewport in device pixels: {g} "
                              f"(its backing should be {want[0]:.1f}x{want[1]:.1f})")
        return g

    def _look(self, screen, exact, previous=None):
        """One look at the canvas: (whether it shows SCREEN, what was
        found, the shot's path). Exact only where the scale is whole."""
        self._shots += 1
        shot = os.path.join(self.work, "canvas.ppm")
        width, height, rgba = self.browser.canvas_rgba(self.canvas)
        devtools.write_ppm(shot, width, height, rgba)
        rect = picture_rect(width, height)
        exact = exact and rect[2] % screen.width == 0 and rect[3] % screen.height == 0
        args = [self.picture_check, screen.ppm, shot, ",".join(map(str, rect)), "--skip", screen.mark_cell]
        if exact:
            args.append("--exact")
        run = subprocess.run(args, capture_output=True, text=True, timeout=DEADLINE)
        if run.returncode == 2:
            raise CaseFailure(f"picture_check could not read its input: {run.stderr}")
        found = run.stdout.strip()
        ok = run.returncode == 0
        if ok and not exact and previous is not None:
            share, counted = changed_pixels_shown(screen, previous, width, rgba, rect)
            found += f"; {100 * share:.2f} % of the {counted} pixels changed since the step before"
            ok = share >= CHANGED_SHARE
        return ok, found, shot

    def wait_shows(self, screen, exact, name, timeout=DEADLINE, previous=None):
        """Waits until the canvas shows SCREEN scaled into its 4:3
        rectangle (exactly at every block's centre where the scale is
        whole, else as sharply as the window must), black around it. At a
        fraction, where a few changed cells are within the sharpness
        thresholds' leeway, the pixels that differ from PREVIOUS must show
        SCREEN's colours too. On failure the last canvas and the expected
        picture stay in the work folder as NAME.*.ppm."""
        deadline = time.monotonic() + timeout
        while True:
            ok, found, shot = self._look(screen, exact, previous)
            if ok:
                return found
            if time.monotonic() >= deadline:
                kept = os.path.join(self.work, f"{name}.canvas.ppm")
                shutil.copy(shot, kept)
                shutil.copy(screen.ppm, os.path.join(self.work, f"{name}.expected.ppm"))
                raise CaseFailure(f"{name}: the canvas never showed the replay's picture after "
                                  f"{screen.script!r} in {timeout:g} s: {found}\n"
                                  f"  the canvas: {kept}\n  the replay's screen:\n{_indent(screen.text())}")

    def announcements(self):
        return self.browser.evaluate("window.__announcements || []")

    def wait_announcement(self, predicate, what, after=0, timeout=DEADLINE):
        """The first announcement from index AFTER on that PREDICATE takes
        (given its lines, spaces collapsed): (index, lines)."""
        deadline = time.monotonic() + timeout
        while True:
            log = self.announcements()
            for index in range(after, len(log)):
                lines = announcement_lines(log[index])
                if predicate(lines):
                    return index, lines
            if time.monotonic() >= deadline:
                raise CaseFailure(f"no announcement {what} in {timeout:g} s; the live region held:\n"
                                  + "\n".join(f"  [{i}] {text!r}" for i, text in enumerate(log)))
            self.browser.evaluate("new Promise(r => setTimeout(r, 50))", await_promise=True)

    def ended_state(self):
        """What the ended page shows: whether it is shown outside the
        picture, its text and counts, the way to start again (a button,
        or the words to go back to a platform's course page), where the
        focus is, whether keys are taken again."""
        return self.browser.evaluate("""(() => {
          const ended = document.getElementById('ended');
          const again = document.getElementById('again');
          const shown = (e) => !!e && getComputedStyle(e).display !== 'none' &&
                               getComputedStyle(e).visibility !== 'hidden' && e.getClientRects().length > 0;
          const r = again && again.getBoundingClientRect();
          const canvas = document.getElementById('screen').getBoundingClientRect();
          const line = ended ? ended.getBoundingClientRect() : null;
          const apart = !!line && (line.top >= canvas.bottom || line.bottom <= canvas.top ||
                                   line.left >= canvas.right || line.right <= canvas.left);
          const counts = document.getElementById('ended-counts');
          const course = document.getElementById('ended-course');
          return {program: document.body.dataset.program, ended: shown(ended), outsidePicture: apart,
                  text: ended ? ended.innerText.trim() : null, again: shown(again),
                  counts: shown(counts) ? counts.textContent : null, course: shown(course),
                  againTag: again ? again.tagName : null, focused: document.activeElement && document.activeElement.id,
                  armed: document.body.dataset.ended === 'armed', title: document.title,
                  againCentre: r ? [r.left + r.width / 2, r.top + r.height / 2] : null};
        })()""")

    def click(self, x, y):
        self.browser.click(x, y)


def announcement_lines(text):
    """An announcement's non-blank lines, each with its spaces collapsed."""
    return [collapse(line) for line in text.split("\n") if line.strip()]


def collapse(text):
    return " ".join(text.split())


def _indent(text):
    return "\n".join("    |" + line for line in text.split("\n"))


# --- what every case ends with ---------------------------------------------------

def foreign_requests(requests, origin):
    """The request URLs that are neither on ORIGIN (or one of a tuple of
    them) nor file:, data: or blob:."""
    origins = [o for o in (origin if isinstance(origin, tuple) else (origin,)) if o]
    foreign = []
    for url in requests:
        scheme = urlsplit(url).scheme
        if scheme in ("file", "data", "blob"):
            continue
        if any(url.startswith(o + "/") for o in origins):
            continue
        foreign.append(url)
    return foreign


def final_checks(browser, origin):
    """Nothing on the console and no request to another origin; the list of
    what went wrong, empty when all is well."""
    problems = [f"on the console: {line}" for line in browser.console]
    problems += [f"a request to another origin: {url}" for url in foreign_requests(browser.requests, origin)]
    return problems


def end_case(browser, server, origin, earlier=(), allowed=()):
    """A case's end: the checks every case ends with (requests against
    ORIGIN; console lines matching a pattern of ALLOWED pass), the browser
    closed, the server stopped; the list of what went wrong (after the
    EARLIER problems), each printed."""
    problems = list(earlier) + [p for p in final_checks(browser, origin)
                                if not any(re.search(pattern, p) for pattern in allowed)]
    status = browser.close()
    server.stop()
    if status is None:
        problems.append("the browser did not end after its close command, nor when killed")
    for problem in problems:
        print(f"FAIL: {problem}")
    return problems


def run_case(name, case, args, engine="chromium"):
    """Runs one case in a work folder of its own and says how it went: its
    exit status, 1 for a failure or any problem the case gave back."""
    os.makedirs(args.work, exist_ok=True)
    started = time.monotonic()
    try:
        problems = case(args)
    except (CaseFailure, devtools.Timeout, devtools.ProtocolError, devtools.BrowserGone) as error:
        print(f"FAIL: {name}: {error}")
        if not isinstance(error, CaseFailure):
            traceback.print_exc()
        return 1
    if problems:
        return 1
    print(f"{name} in {engine}: passed in {time.monotonic() - started:.1f} s")
    return 0


def missing(what, remedy):
    """Ends the case for want of WHAT: a failure in CI, a skip elsewhere."""
    if os.environ.get("CI") == "true":
        print(f"FAIL: {what} is missing: {remedy}")
        sys.exit(1)
    print(f"SKIP: {what} is missing ({remedy})")
    sys.exit(77)


# The engines a case may run in.
BOTH = ("chromium", "firefox")

# What every case of the browser edition is given, beside the case's name.
PAGE_FILES = ("--site", "--single", "--replay", "--picture-check", "--work")


def case_arguments(doc, cases, required=PAGE_FILES, optional=()):
    """A case script's command line: the case (one of CASES), the files it
    needs (REQUIRED), any OPTIONAL ones, the engine and a folder for the
    screenshots it takes."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("case", choices=sorted(cases))
    for option in required:
        parser.add_argument(option, required=True)
    for option in optional:
        parser.add_argument(option)
    parser.add_argument("--browser", choices=BOTH, default="chromium")
    parser.add_argument("--shots", help="a folder for the screenshots the case takes")
    return parser.parse_args()


def runs_in(args, engines):
    """False, having said so, when the case runs in other ENGINES only."""
    if args.browser in engines:
        return True
    print(f"FAIL: {args.case} runs in {', '.join(engines)} only")
    return False


def run_page_cases(doc, cases, optional=()):
    """The main of a script of cases on the tutor's page: CASES maps each
    name to (the case, the engines it runs in)."""
    args = case_arguments(doc, cases, optional=optional)
    case, engines = cases[args.case]
    if not runs_in(args, engines):
        return 1
    web_build_checks(args.browser, [os.path.join(args.site, "index.html"), args.single])
    return run_case(args.case, case, args, args.browser)


def web_build_checks(engine, pages):
    """Before a case of the browser edition: the browser ENGINE and
    emscripten are there (else missing()), and so are the web build's
    PAGES (else a failure)."""
    if engine == "firefox" and not os.access(bidi.FIREFOX, os.X_OK):
        missing(f"Firefox ({bidi.FIREFOX})", "install the Debian package firefox-esr")
    if engine == "chromium" and not os.access(devtools.CHROMIUM, os.X_OK):
        missing(f"Chromium ({devtools.CHROMIUM})", "install the Debian package chromium")
    # Without emscripten browser.web_build was skipped (or failed): a site
    # left from before would be an old program.
    if shutil.which("emcmake") is None:
        missing("emscripten (emcmake), which builds the browser edition,", "install the Debian package emscripten")
    for path in pages:
        if not os.path.isfile(path):
            print(f"FAIL: {path} is missing: the web build (browser.web_build) did not make it")
            sys.exit(1)


def check(condition, what, got=None):
    """One check of a client's own test: a line when it holds."""
    if not condition:
        raise AssertionError(f"{what}" + (f": got {got!r}" if got is not None else ""))
    print(f"ok: {what}")
