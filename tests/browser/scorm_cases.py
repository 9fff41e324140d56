#!/usr/bin/env python3
"""The SCORM 1.2 package in a learning platform: the package's page in a
frame of a player page (fixture/scorm/) whose window.API is scorm-again's
SCORM 1.2 run-time, as platforms embed it, or one that fails; the learner
types as in the other browser cases, and the data model is read back.

    scorm_cases.py CASE --package ZIP --site DIR --single FILE
                   --frames FRAMES --runtime DIR --work DIR

CASE is one of the names in CASES below; FRAMES is the shipped course's
table as it was before the course became a course file
(tests/content/fixtures/frames.txt),
whose answers the learner types; DIR of --runtime holds scorm-again's
node_modules (tests/browser/scorm_runtime.sh installs it). Every value the
page sets is checked against its SCORM 1.2 type, and every case also fails
for any message on the console and any request to another origin. Exit
status: 0 passed, 1 failed, 77 skipped (something missing, outside CI).
"""

import argparse
import functools
import http.server
import json
import os
import re
import shutil
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bidi  # noqa: E402
import devtools  # noqa: E402
from tutor_page import missing, run_case, CaseFailure, end_case, final_checks, foreign_requests, type_script  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture", "scorm")
RUNTIME_SCRIPT = os.path.join("node_modules", "scorm-again", "dist", "scorm12.js")


# --- the course ---------------------------------------------------------------

def read_frames(path):
    """(id, answer, alternate or '') of each frame of the frame table, read
    as its quoted items four by four, up to the closing record; or of a
    list of them written as JSON (another course's, by hand)."""
    if path.endswith(".json"):
        with open(path, encoding="utf-8") as f:
            return [tuple(frame) for frame in json.load(f)]
    with open(path, encoding="utf-8") as f:
        items = re.findall(r'"([^"]*)"', f.read())
    frames = []
    for at in range(0, len(items), 4):
        label, _, answer, alternate = items[at:at + 4]
        if not label.strip():
            break
        frames.append((re.sub(r"[^0-9a-z]", "", label), answer, alternate.strip()))
    return frames


# --- SCORM 1.2's types ----------------------------------------------------------

_PATTERNS = {
    "CMIIdentifier": r"[\x21-\x7e]{1,255}",
    "CMITime": r"([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d{1,2})?",
    "CMITimespan": r"\d{2,4}:\d{2}:\d{2}(\.\d{1,2})?",
    "CMIDecimal": r"-?\d+(\.\d+)?",
}
_VOCABULARY = {
    "status": {"passed", "completed", "failed", "incomplete", "browsed", "not attempted"},
    "exit": {"time-out", "suspend", "logout", ""},
    "interaction type": {"true-false", "choice", "fill-in", "matching", "performance", "sequencing", "likert",
                         "numeric"},
    "result": {"correct", "wrong", "unanticipated", "neutral"},
}
# The type of each element the page may set (n and k stand for indices).
ELEMENT_TYPES = [
    (r"cmi\.core\.lesson_location", "CMIString255"),
    (r"cmi\.core\.lesson_status", "status"),
    (r"cmi\.core\.exit", "exit"),
    (r"cmi\.core\.session_time", "CMITimespan"),
    (r"cmi\.core\.score\.(raw|min|max)", "score"),
    (r"cmi\.suspend_data", "CMIString4096"),
    (r"cmi\.interactions\.\d+\.id", "CMIIdentifier"),
    (r"cmi\.interactions\.\d+\.type", "interaction type"),
    (r"cmi\.interactions\.\d+\.student_response", "CMIString255"),
    (r"cmi\.interactions\.\d+\.correct_responses\.\d+\.pattern", "CMIString255"),
    (r"cmi\.interactions\.\d+\.result", "result"),
    (r"cmi\.interactions\.\d+\.latency", "CMITimespan"),
    (r"cmi\.interactions\.\d+\.time", "CMITime"),
]


def type_problem(kind, value):
    """Why VALUE is not of the SCORM 1.2 type KIND, or None."""
    if not isinstance(value, str):
        return f"{value!r} is not a string"
    if kind in _PATTERNS:
        return None if re.fullmatch(_PATTERNS[kind], value) else f"{value!r} is not a {kind}"
    if kind in _VOCABULARY:
        return None if value in _VOCABULARY[kind] else f"{value!r} is not a {kind}"
    if kind == "CMIString255":
        return None if len(value) <= 255 else f"{len(value)} characters are past a CMIString255"
    if kind == "CMIString4096":
        return None if len(value) <= 4096 else f"{len(value)} characters are past a CMIString4096"
    if kind == "score":
        if not re.fullmatch(_PATTERNS["CMIDecimal"], value) or not 0 <= float(value) <= 100:
            return f"{value!r} is not a CMIDecimal from 0 to 100"
        return None
    raise ValueError(kind)


def element_type(element):
    for pattern, kind in ELEMENT_TYPES:
        if re.fullmatch(pattern, element):
            return kind
    return None


def check_sets(calls):
    """Every LMSSetValue is of an element the page may set, its value of that
    element's type."""
    for c in calls:
        if c["name"] != "LMSSetValue":
            continue
        element, value = c["args"]
        kind = element_type(element)
        if kind is None:
            raise CaseFailure(f"the page set {element}, which it has no business setting")
        problem = type_problem(kind, value)
        if problem:
            raise CaseFailure(f"{element}: {problem}")


def check_stored(cmi):
    """The data model as kept: each value the page sets of its type; one
    interaction an id, no frame twice."""
    core = cmi["core"]
    for element, value in [("cmi.core.lesson_location", core["lesson_location"]),
                           ("cmi.core.lesson_status", core["lesson_status"]),
                           ("cmi.suspend_data", cmi["suspend_data"])]:
        problem = type_problem(element_type(element), value)
        if problem:
            raise CaseFailure(f"{element} as kept: {problem}")
    for part in ("raw", "min", "max"):
        value = core["score"][part]
        if value != "" and type_problem("score", value):
            raise CaseFailure(f"cmi.core.score.{part} as kept: {type_problem('score', value)}")
    ids = []
    for n, interaction in interactions(cmi):
        for field in ("id", "type", "student_response", "result", "latency", "time"):
            problem = type_problem(element_type(f"cmi.interactions.{n}.{field}"), interaction[field])
            if problem:
                raise CaseFailure(f"cmi.interactions.{n}.{field} as kept: {problem}")
        ids.append(interaction["id"])
    if len(set(ids)) != len(ids):
        raise CaseFailure(f"a frame has more than one interaction: {ids}")


def interactions(cmi):
    """(n, interaction) in index order."""
    kept = cmi.get("interactions") or {}
    return sorted(((int(n), i) for n, i in kept.items() if n.isdigit()), key=lambda pair: pair[0])


# --- the platform and the learner -------------------------------------------------

# Installed in every frame before its scripts: the page's events, what the
# program waits for, and the learner's place, for the case to wait on.
_RECORDER = r"""
window.__quindora = {events: [], phase: '', asking: '', waitsForInput: false, waits: [], keys: []};
document.addEventListener('quindora', (e) => {
  const q = window.__quindora;
  const d = Object.assign({at: performance.timeOrigin + performance.now()}, e.detail);
  q.events.push(d);
  if (d.type === 'phase') q.phase = d.phase;
  if (d.type === 'asked') q.asking = d.label.replace(/[^0-9a-z]/g, '');
});
document.addEventListener('quindorawait', (e) => {
  const q = window.__quindora;
  const input = !!(e.detail && e.detail.input);
  q.waits.push({at: performance.timeOrigin + performance.now(), input: input});
  q.waitsForInput = input;
});
// A key or a text typed ends a wait for keys.
for (const type of ['keydown', 'input']) {
  window.addEventListener(type, () => window.__quindora.keys.push(performance.timeOrigin + performance.now()), true);
}
// Each keydown: when it was pressed (its time stamp) and when it was handed on.
window.__quindora.pressed = [];
window.addEventListener('keydown', (e) => window.__quindora.pressed.push(
    {key: e.key, pressed: performance.timeOrigin + e.timeStamp, given: performance.timeOrigin + performance.now()}), true);
"""

# The package's page in the player's frame.
_SCO = "document.querySelector('iframe').contentWindow"
# How many interactions the player's data model holds.
_KEPT = "Object.keys(record().cmi.interactions).filter((k) => /^\\d+$/.test(k)).length"


class _PlatformHandler(devtools._Handler):
    """The player's files, and the platform's server: /slow?ms=N answers
    after N ms; POST /store keeps the attempt's record; stored.html is the
    player with the setup for the record kept, written into the page."""

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/slow":
            with self.server.lock:
                self.server.slow += 1
            time.sleep(int(urllib.parse.parse_qs(url.query)["ms"][0]) / 1000)
            self._answer(b"", "text/plain")
        elif url.path == "/stored.html":
            with self.server.lock:
                self.server.launches.append(self.server.stored)
                setup = dict(self.server.setup_for(self.server.stored), attempt=self.server.attempt)
            with open(os.path.join(self.directory, "stored.html"), encoding="utf-8") as f:
                page = f.read().replace("@SETUP@", json.dumps(setup).replace("</", "<\\/"))
            self._answer(page.encode("utf-8"), "text/html; charset=utf-8")
        else:
            super().do_GET()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        url = urllib.parse.urlsplit(self.path)
        if url.path != "/store":
            self.send_error(404)
            return
        with self.server.lock:
            # A late beacon of an attempt before is not this one's.
            if urllib.parse.parse_qs(url.query).get("attempt") == [str(self.server.attempt)]:
                self.server.stored = json.loads(body)["cmi"]
                self.server.stores += 1
        self._answer(b"", "text/plain")

    def _answer(self, body, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class PlatformServer:
    """Serves FOLDER as the platform's server, on 127.0.0.1 at a free port;
    SETUP_FOR(record kept, or None) is the setup stored.html opens."""

    def __init__(self, folder, setup_for):
        handler = functools.partial(_PlatformHandler, directory=os.fspath(folder))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self._server.served = []
        self._server.lock = threading.Lock()
        self._server.stored = None
        self._server.stores = 0
        self._server.attempt = 0
        self._server.slow = 0  # the slow requests begun
        self._server.launches = []  # the record each stored.html was written with
        self._server.setup_for = setup_for
        self.origin = f"http://127.0.0.1:{self._server.server_address[1]}"
        self._thread = threading.Thread(target=self._server.serve_forever, name="platform-server", daemon=True)
        self._thread.start()

    def url(self, path=""):
        return f"{self.origin}/{path.lstrip('/')}"

    def keep(self, record):
        """A new attempt, whose record is RECORD (or None)."""
        with self._server.lock:
            self._server.attempt += 1
            self._server.stored = record

    @property
    def stored(self):
        with self._server.lock:
            return self._server.stored

    @property
    def stores(self):
        with self._server.lock:
            return self._server.stores

    @property
    def slow_requests(self):
        with self._server.lock:
            return self._server.slow

    @property
    def launches(self):
        with self._server.lock:
            return list(self._server.launches)

    def stop(self):
        self._server.shutdown()
        self._thread.join(devtools.DEADLINE)
        self._server.server_close()


class Platform:
    """The player page on a server of the case's own, with the package
    unpacked beside it, in one browser (Chromium, or Firefox)."""

    def __init__(self, args, engine="chromium"):
        self.args = args
        self.frames = read_frames(args.frames)
        self.answers = {frame_id: answer for frame_id, answer, _ in self.frames}
        self.order = [frame_id for frame_id, _, _ in self.frames]
        www = os.path.join(args.work, "www")
        shutil.rmtree(www, ignore_errors=True)
        shutil.copytree(FIXTURE, www)
        shutil.copy(os.path.join(args.runtime, RUNTIME_SCRIPT), os.path.join(www, "scorm12.js"))
        with zipfile.ZipFile(args.package) as package:
            package.extractall(os.path.join(www, "package"))
        self.page = "package/" + manifest_page(args.package)
        self.mastery = manifest_mastery(args.package)
        self.server = PlatformServer(www, self._stored_setup)
        self.stored_setup = {}
        self.allowed_console = []
        self.problems = []  # of browsers closed before the case's end
        self.engine = engine
        self._open_browser()

    def _open_browser(self):
        self.browser = bidi.Browser() if self.engine == "firefox" else devtools.Browser()
        self.browser.set_viewport(1024, 768)
        self.browser.add_init_script(_RECORDER)

    def new_browser(self):
        """The browser closed, its tab with it, and another one started."""
        self.problems += self._checks()
        if self.browser.close() is None:
            self.problems.append("the browser did not end after Browser.close, nor when killed")
        self._open_browser()

    def cmi(self, entry="ab-initio", mode="normal", credit="credit", earlier=None):
        """What a platform hands the page at a visit: the learner, the mode,
        credit, entry and mastery score, and what an earlier visit left."""
        core = {"student_id": "aluno-01", "student_name": "Silva, Ana", "lesson_mode": mode, "credit": credit,
                "entry": entry}
        data = {"core": core, "student_data": {"mastery_score": self.mastery}}
        if earlier:
            kept = earlier["core"]
            for field in ("lesson_location", "lesson_status"):
                core[field] = kept[field]
            core["score"] = {k: v for k, v in kept["score"].items() if v != ""}
            data["suspend_data"] = earlier["suspend_data"]
            data["interactions"] = {n: i for n, i in earlier["interactions"].items() if n.isdigit()}
        return data

    def _stored_setup(self, record):
        cmi = self.cmi(entry="resume", earlier=record) if record else self.cmi()
        return dict(self.stored_setup, runtime="scorm-again", cmi=cmi, store=True, page=self.page)

    def visit(self, runtime="scorm-again", cmi=None, fault=None, page=None, stored=False, **more):
        """Opens the player, sets up its API and opens the package's page in
        its frame; returns once the program runs there. STORED: the player
        that writes the record its server keeps into its page (MORE its
        setup's other fields), else MORE as the setup's faults."""
        if stored:
            self.stored_setup = more
            self.browser.navigate(self.server.url("stored.html"))
        else:
            self.browser.navigate(self.server.url("platform.html"))
            setup = {"runtime": runtime, "cmi": cmi or {}, "fault": fault, "page": page or self.page, **more}
            self.browser.evaluate(f"visit({json.dumps(setup)})")
        return self.running()

    def running(self):
        """The learner at the package's page once the program runs there."""
        state = self.browser.wait_for(f"(() => {{ const d = {_SCO}.document; return d && d.body && "
                                      "d.body.dataset.program !== 'loading' && d.body.dataset.program; })()",
                                      what="the package's page running in the player's frame")
        if state != "running":
            raise CaseFailure(f"the package's page went to {state!r}, not 'running'")
        return Learner(self)

    def course_name(self):
        """The course's name in the suspend data, as the page wrote it at a
        visit of its own (once)."""
        if not getattr(self, "_course_name", None):
            self.visit(cmi=self.cmi())
            self.browser.wait_for("calls.some((c) => c.name === 'LMSCommit')", what="the page's first commit")
            form = re.fullmatch(SUSPEND_FORM, self.record()["suspend_data"])
            if not form:
                raise CaseFailure(f"the page's suspend data {self.record()['suspend_data']!r} is not of its form")
            self._course_name = form.group(1)
        return self._course_name

    def calls(self):
        return self.browser.evaluate("calls")

    def record(self):
        return self.browser.evaluate("record()")["cmi"]

    def wait_finished(self):
        self.browser.wait_for("calls.some((c) => c.name === 'LMSFinish')", what="the page's LMSFinish")
        return self.calls()

    def allow_console(self, pattern):
        """The platform's run-time may say PATTERN on the console: a refusal
        the case asks of it."""
        self.allowed_console.append(pattern)

    def _checks(self):
        return [p for p in final_checks(self.browser, self.server.origin)
                if not any(re.search(allowed, p) for allowed in self.allowed_console)]

    def close(self):
        return end_case(self.browser, self.server, self.server.origin, earlier=self.problems,
                        allowed=self.allowed_console)


class Learner:
    """The learner at the package's page: keys typed once the program waits
    for them where it should."""

    def __init__(self, platform):
        self.platform = platform
        self.browser = platform.browser
        self.typed = []  # (frame id, reply), as typed

    def sco(self, expression):
        """EXPRESSION in the package's page, with w its window and q what
        the recorder noted."""
        return self.browser.evaluate(f"(() => {{ const w = {_SCO}; const q = w.__quindora; "
                                     f"return ({expression}); }})()")

    def wait(self, condition, what):
        try:
            return self.browser.wait_for(f"(() => {{ const w = {_SCO}; const q = w.__quindora; "
                                         f"return ({condition}); }})()", what=what)
        except devtools.Timeout as timeout:
            state = self.sco("{phase: q.phase, asking: q.asking, waitsForInput: q.waitsForInput, "
                             "program: w.document.body.dataset.program, last: q.events.slice(-4)}")
            raise CaseFailure(f"{timeout}; the page: {state}") from timeout

    def at(self, phase, what=None):
        self.wait(f"q.phase === {json.dumps(phase)} && q.waitsForInput", what or f"the program waiting at {phase}")

    def to_start(self):
        """Past the credits and the ENTER prompt, to start selection."""
        self.at("credits")
        type_script(self.browser, "x")
        self.at("enter")
        type_script(self.browser, "{Enter}")
        self.at("start")

    def titles(self, start):
        """The credits, the ENTER prompt, and START at start selection
        (what the page said there in `resumed`)."""
        self.to_start()
        self.resumed = self.lines()["note"]
        type_script(self.browser, f"{start}{{Enter}}")

    def reply(self, frame_id, text):
        """TEXT and Enter at FRAME_ID's prompt, once it is up."""
        self.wait(f"q.phase === 'reply' && q.asking === {json.dumps(frame_id)} && q.waitsForInput",
                  f"the prompt of frame {frame_id}")
        type_script(self.browser, text + "{Enter}")
        if text.upper() not in ("A", "F"):
            self.typed.append((frame_id, text))

    def answer(self, frame_ids, wrong_first=(), alternate=()):
        """Each frame's answer; those in WRONG_FIRST get a wrong reply first,
        those in ALTERNATE the alternate answer."""
        for frame_id in frame_ids:
            if frame_id in wrong_first:
                self.reply(frame_id, "xyz")
            alternates = {f: a for f, _, a in self.platform.frames}
            self.reply(frame_id, alternates[frame_id] if frame_id in alternate else self.platform.answers[frame_id])

    def leave_at_panel(self):
        """A on the score panel: the program ends."""
        self.at("panel")
        type_script(self.browser, "A")
        self.wait("w.document.body.dataset.program === 'ended'", "the program's end")

    def finish(self, platform):
        """A on the score panel, then the platform's calls up to LMSFinish
        checked and its data model as kept: (the calls, the data model)."""
        self.leave_at_panel()
        calls = platform.wait_finished()
        check_calls(calls, self)
        cmi = platform.record()
        check_stored(cmi)
        return calls, cmi

    def events(self):
        return self.sco("q.events")

    def waits(self):
        return self.sco("q.waits")

    def lines(self):
        """The lines under the picture and what the live regions hold: the
        resume line (note), the ended page's words for a platform (ended),
        the line that nothing is recorded, the page's live region (reader)
        and the one the platform's client says that line in."""
        return self.sco("""(() => {
          const d = w.document, note = d.getElementById('platform-line'), reader = d.getElementById('reader');
          const shown = (e) => !!e && !e.hidden && e.getClientRects().length > 0;
          const n = note.getBoundingClientRect(), c = d.getElementById('screen').getBoundingClientRect();
          const unrecorded = d.getElementById('unrecorded'), u = unrecorded.getBoundingClientRect();
          const ending = d.getElementById('ended-course');
          const said = unrecorded.parentNode.querySelector('[aria-live]');
          return {platform: d.body.dataset.platform || null, note: shown(note) ? note.textContent : '',
                  unrecorded: shown(unrecorded) ? unrecorded.textContent : '',
                  unrecordedOutside: u.top >= c.bottom || u.bottom <= c.top,
                  unrecordedSaid: said ? said.textContent : '',
                  ended: shown(ending) ? ending.textContent : '',
                  noteShown: shown(note), reader: reader.textContent, live: reader.getAttribute('aria-live'),
                  outsidePicture: n.top >= c.bottom || n.bottom <= c.top,
                  again: shown(d.getElementById('again'))};
        })()""")


def frames_from(platform, first, last=None):
    """The frame ids from FIRST (a main frame) up to, not including, LAST."""
    order = platform.order
    end = order.index(last) if last else len(order)
    return order[order.index(first):end]


def check_judged(learner):
    """Every reply typed reached the tutor as typed, in order."""
    judged = [(re.sub(r"[^0-9a-z]", "", e["label"]), e["reply"]) for e in learner.events() if e["type"] == "judged"]
    if judged != learner.typed:
        raise CaseFailure(f"the tutor judged\n  {judged}\nnot the replies typed\n  {learner.typed}")


CLOCKS = 2  # ms


def check_calls(calls, learner, left=float("inf")):
    """LMSInitialize first and once, LMSFinish last and at most once, every
    value of its type, no call while the program waited for time (the 1.5 s
    rejection, the 5 s closing pause), and none while it waited for keys
    (from a prompt's wait to the next key or judged reply), before the program's end
    or the learner LEFT the page (a time)."""
    names = [c["name"] for c in calls]
    opened = [i for i, c in enumerate(calls) if c["name"] == "LMSInitialize" and c.get("answer") == "true"]
    if names[0] != "LMSInitialize" or len(opened) != 1 or "LMSInitialize" in names[opened[0] + 1:]:
        raise CaseFailure(f"LMSInitialize is not the first call, answered true once and then not called: "
                          f"{names[:5]}")
    if names.count("LMSFinish") > 1 or ("LMSFinish" in names and names[-1] != "LMSFinish"):
        raise CaseFailure(f"LMSFinish is not the last call, made once: {names[-5:]}")
    check_sets(calls)
    waits = learner.waits()
    events = learner.events()
    ended = min([e["at"] for e in events if e["type"] == "ended"] + [left])
    keys = learner.sco("q.keys")
    # A wait for keys ends at the next key, or where a key queued before
    # it is judged (the device hands queued keys on one by one).
    ends = keys + [e["at"] for e in events if e["type"] == "judged"]
    for i, wait in enumerate(waits):
        until = min(waits[i + 1]["at"] if i + 1 < len(waits) else float("inf"), ended)
        if wait["input"]:
            until = min([until] + [at for at in ends if at >= wait["at"]])
        # The player's clock and the page's agree to about a millisecond.
        inside = [c for c in calls if wait["at"] + CLOCKS <= c["start"] < until - CLOCKS]
        if inside:
            kind = "keys" if wait["input"] else "time"
            near = sorted([(e["at"], e["type"], e.get("label", "")) for e in events
                           if abs(e["at"] - wait["at"]) < 3000] +
                          [(k, "key", "") for k in keys if abs(k - wait["at"]) < 3000] +
                          [(w["at"], "wait", w["input"]) for w in waits if abs(w["at"] - wait["at"]) < 3000])
            raise CaseFailure(f"{len(inside)} calls while the program waited for {kind} "
                              f"({until - wait['at']:.0f} ms from {wait['at']:.0f}): {inside[:3]}; "
                              f"near it: {near}")


def check_interactions(platform, cmi, expected):
    """The interactions, in order, are EXPECTED's (frame id, first reply,
    right): with the frame's answers, the reply whole, a latency and a time."""
    alternates = {f: a for f, _, a in platform.frames}
    got = interactions(cmi)
    if [n for n, _ in got] != list(range(len(got))):
        raise CaseFailure(f"the interactions are not numbered 0 on: {[n for n, _ in got]}")
    if len(got) != len(expected):
        raise CaseFailure(f"{len(got)} interactions, not {len(expected)}: {[i['id'] for _, i in got]}")
    for (n, i), (frame_id, reply, right) in zip(got, expected):
        patterns = [p["pattern"] for _, p in sorted(i["correct_responses"].items())]
        want = [platform.answers[frame_id]] + ([alternates[frame_id]] if alternates[frame_id] else [])
        if (i["id"], i["type"], i["student_response"], i["result"], patterns) != \
                (frame_id, "fill-in", reply, "correct" if right else "wrong", want):
            raise CaseFailure(f"interaction {n} is {i}, not frame {frame_id}'s first reply {reply!r} "
                              f"({'right' if right else 'wrong'}) with the patterns {want}")


# The page's suspend data: the course's name, each frame's mark, the next
# interaction's index, and ";k" where an earlier grade stays.
SUSPEND_FORM = r"Q2;([0-9a-f]{8});([-raw]+);(\d+)(;k)?"


def suspend_marks(cmi):
    form = re.fullmatch(SUSPEND_FORM, cmi["suspend_data"])
    if not form:
        raise CaseFailure(f"the suspend data {cmi['suspend_data']!r} is not of the page's form")
    return form.group(2), int(form.group(3))


def suspend_data(platform, marks, index):
    """The page's suspend data for MARKS (frame id -> r, a or w) and the next
    index, under the course's name as the page writes it."""
    return (f"Q2;{platform.course_name()};" + "".join(marks.get(f, "-") for f in platform.order) + f";{index}")


def show(name, cmi, work):
    """The data model in the work folder, and on the output for the log."""
    path = os.path.join(work, f"{name}.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"cmi": cmi}, f, ensure_ascii=False, indent=1)
    print(f"  {name}: the data model is in {path}")


# --- the manifest -------------------------------------------------------------------

IMSCP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2"
ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2"


def _manifest(package):
    with zipfile.ZipFile(package) as z:
        return ElementTree.fromstring(z.read("imsmanifest.xml")), z.namelist()


def manifest_page(package):
    root, _ = _manifest(package)
    return root.find(f"{{{IMSCP}}}resources/{{{IMSCP}}}resource").get("href")


def manifest_mastery(package):
    root, _ = _manifest(package)
    return root.find(f".//{{{IMSCP}}}item/{{{ADLCP}}}masteryscore").text.strip()


def manifest(args):
    """imsmanifest.xml at the zip's root, well-formed, IMS Content Packaging
    with the SCORM 1.2 extensions: one organization with one item, one SCO
    resource whose files are the zip's but the manifest; the page is the
    single file."""
    with zipfile.ZipFile(args.package) as z:
        names = z.namelist()
        text = z.read("imsmanifest.xml") if "imsmanifest.xml" in names else None
        if text is None:
            raise CaseFailure(f"no imsmanifest.xml at the zip's root: {names}")
        pages = {name: z.read(name) for name in names if name != "imsmanifest.xml"}
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise CaseFailure(f"imsmanifest.xml is not well-formed: {error}")
    declared = set(re.findall(rb'xmlns(?::\w+)?="([^"]+)"', text))
    if root.tag != f"{{{IMSCP}}}manifest" or {IMSCP.encode(), ADLCP.encode()} - declared:
        raise CaseFailure(f"the manifest's root is {root.tag} with the namespaces {declared}")
    metadata = root.find(f"{{{IMSCP}}}metadata")
    schema = (metadata.findtext(f"{{{IMSCP}}}schema"), metadata.findtext(f"{{{IMSCP}}}schemaversion"))
    if schema != ("ADL SCORM", "1.2"):
        raise CaseFailure(f"the manifest's schema is {schema}, not ADL SCORM 1.2")
    organizations = root.find(f"{{{IMSCP}}}organizations")
    organization = organizations.findall(f"{{{IMSCP}}}organization")
    items = root.findall(f".//{{{IMSCP}}}item")
    resources = root.findall(f"{{{IMSCP}}}resources/{{{IMSCP}}}resource")
    if len(organization) != 1 or organizations.get("default") != organization[0].get("identifier") or \
            len(items) != 1 or len(resources) != 1:
        raise CaseFailure(f"not one organization (the default) with one item and one resource: "
                          f"{len(organization)}, {len(items)}, {len(resources)}")
    item, resource = items[0], resources[0]
    if item.get("identifierref") != resource.get("identifier") or \
            resource.get(f"{{{ADLCP}}}scormtype") != "sco" or resource.get("type") != "webcontent":
        raise CaseFailure(f"the item {item.attrib} does not launch one SCO resource {resource.attrib}")
    listed = sorted(f.get("href") for f in resource.findall(f"{{{IMSCP}}}file"))
    if listed != sorted(pages) or resource.get("href") not in pages:
        raise CaseFailure(f"the manifest lists {listed} and launches {resource.get('href')}; the zip holds {names}")
    mastery = item.findtext(f"{{{ADLCP}}}masteryscore")
    if mastery != "90":
        raise CaseFailure(f"the mastery score is {mastery!r}, not 90 (at most 10 % of the frames wrong)")
    with open(args.single, "rb") as f:
        if pages[resource.get("href")] != f.read():
            raise CaseFailure("the package's page is not the single file quindora.html")
    print(f"  the manifest: SCORM 1.2, one SCO {resource.get('href')}, mastery {mastery}; the zip holds {names}, "
          f"{os.path.getsize(args.package)} bytes")
    return []


# --- the cases --------------------------------------------------------------------

def whole_course(args):
    """The whole course in one visit, with one wrong and one alternate first
    reply: passed with the score of 75 right of 76, one interaction a frame
    in the order answered, the session's time, the status, score and exit
    set once complete, one LMSFinish at the program's end; the ended page
    sends the learner back to the course page."""
    platform = Platform(args)
    try:
        learner = platform.visit(cmi=platform.cmi())
        learner.titles(1)
        learner.answer(platform.order, wrong_first={"05"}, alternate={"02"})
        calls, cmi = learner.finish(platform)
        check_judged(learner)
        core = cmi["core"]
        got = (core["lesson_status"], core["score"]["raw"], core["score"]["min"], core["score"]["max"], core["exit"])
        if got != ("passed", "98", "0", "100", ""):
            raise CaseFailure(f"status, score (raw, min, max) and exit are {got}, not passed, 98 of 0 to 100, ''")
        if type_problem("CMITimespan", core["session_time"]) or core["session_time"].startswith("00:00:00"):
            raise CaseFailure(f"the session's time is {core['session_time']!r}")
        expected = [(f, platform.answers[f] if f != "02" else "reage", True) for f in platform.order]
        expected[platform.order.index("05")] = ("05", "xyz", False)
        check_interactions(platform, cmi, expected)
        marks, index = suspend_marks(cmi)
        want = "".join("w" if f == "05" else "a" if f == "02" else "r" for f in platform.order)
        if (marks, index, core["lesson_location"]) != (want, 76, "54"):
            raise CaseFailure(f"the suspend data and location are {cmi['suspend_data']!r}, "
                              f"{core['lesson_location']!r}")
        # Its longest: every frame answered, the next index at its largest.
        if len(cmi["suspend_data"]) != 15 + len(platform.order):
            raise CaseFailure(f"the suspend data's worst case is {len(cmi['suspend_data'])} characters")
        # "incomplete" at once, the score and status only once every frame
        # was answered, a last commit before the finish.
        sets = [c["args"] for c in calls if c["name"] == "LMSSetValue"]
        first_set = next(i for i, c in enumerate(calls) if c["name"] == "LMSSetValue")
        if sets[0] != ["cmi.core.lesson_status", "incomplete"] or \
                any(c["name"] == "LMSCommit" for c in calls[:first_set]) or calls[-2]["name"] != "LMSCommit":
            raise CaseFailure(f"not incomplete right after LMSInitialize, or no commit before LMSFinish: "
                              f"{[c['name'] for c in calls[:first_set + 1]]} ... {[c['name'] for c in calls[-3:]]}")
        first_score = next(i for i, c in enumerate(calls) if c["name"] == "LMSSetValue" and
                           c["args"][0] == "cmi.core.score.raw")
        last_interaction = max(i for i, c in enumerate(calls) if c["name"] == "LMSSetValue" and
                               c["args"][0].startswith("cmi.interactions.75."))
        if first_score < last_interaction:
            raise CaseFailure("the score was sent before the last frame's interaction")
        lines = learner.lines()
        print(f"  the ended page: {lines}")
        if lines["platform"] != "scorm" or "abra o Quindora de novo pela página da disciplina" not in lines["ended"] or \
                lines["again"] or lines["ended"] not in lines["reader"]:
            raise CaseFailure(f"the ended page does not send the learner back to the course page: {lines}")
        # From Enter to the judged reply's commit's return, on a platform
        # that answers at once: what the learner waits more for a verdict.
        keys = learner.sco("q.keys")
        spans = []
        for e in learner.events():
            if e["type"] == "judged":
                enter = max(k for k in keys if k <= e["at"])
                commit = next(c for c in calls if c["name"] == "LMSCommit" and c["start"] >= e["at"])
                spans.append(commit["end"] - enter)
        spans.sort()
        print(f"  Enter to the commit's return: median {spans[len(spans) // 2]:.1f} ms, "
              f"longest {spans[-1]:.1f} ms, of {len(spans)} replies")
        commits = sum(c["name"] == "LMSCommit" for c in calls)
        print(f"  {len(calls)} calls, {commits} commits; session time {core['session_time']}; "
              f"suspend data {len(cmi['suspend_data'])} characters")
        show("whole_course", cmi, args.work)
    finally:
        problems = platform.close()
    return problems


def teacher_course(args):
    """A teacher's course (make web COURSE=docs/ciclo-da-agua.curso, 14
    frames), whole in one visit, one wrong and one alternate first reply:
    the manifest's titles name its subject, each interaction has its
    frame's id and answers, the suspend data holds a mark a frame, and 13
    of 14 right is passed (92, within the tolerated 10 %)."""
    root, _ = _manifest(args.package)
    titles = [e.text for e in root.iter(f"{{{IMSCP}}}title")]
    if titles != ["Quindora: o ciclo da água", "Quindora: um curso programado sobre o ciclo da água"]:
        raise CaseFailure(f"the manifest's titles are {titles}")
    platform = Platform(args)
    try:
        learner = platform.visit(cmi=platform.cmi())
        learner.titles(1)
        learner.answer(platform.order, wrong_first={"03"}, alternate={"05"})
        calls, cmi = learner.finish(platform)
        check_judged(learner)
        core = cmi["core"]
        got = (core["lesson_status"], core["score"]["raw"], core["exit"], core["lesson_location"])
        if got != ("passed", "92", "", "10a"):
            raise CaseFailure(f"status, score, exit and location are {got}, not passed, 92, '', 10a")
        expected = [(f, platform.answers[f] if f != "05" else "chuva", True) for f in platform.order]
        expected[platform.order.index("03")] = ("03", "xyz", False)
        check_interactions(platform, cmi, expected)
        marks, index = suspend_marks(cmi)
        want = "".join("w" if f == "03" else "a" if f == "05" else "r" for f in platform.order)
        if (marks, index) != (want, 14):
            raise CaseFailure(f"the suspend data is {cmi['suspend_data']!r}, not the marks {want} and 14")
        show("teacher_course", cmi, args.work)
    finally:
        problems = platform.close()
    return problems


def suspend_and_resume(args):
    """Three frames skipped and seven answered, then A at frame 10 and the
    player left: incomplete, no score, exit suspend, the location. The next
    visit, from that suspend data: the resume line under the picture and in
    the live region; frames 10 to 54 (still incomplete, no score), then a
    restart for 01, 02 and 03: complete and graded, the interactions
    numbered on from the first visit's."""
    platform = Platform(args)
    try:
        first = platform.visit(cmi=platform.cmi())
        first.titles(4)
        first.answer(frames_from(platform, "04", "10"))
        first.reply("10", "A")
        first.at("panel")
        # The learner goes back to the course page: the frame's page is gone.
        left = platform.browser.evaluate("now()")
        platform.browser.evaluate("leave()")
        calls = platform.wait_finished()
        check_calls(calls, first, left)
        visit1 = platform.record()
        check_stored(visit1)
        core = visit1["core"]
        got = (core["lesson_status"], core["score"]["raw"], core["exit"], core["lesson_location"])
        if got != ("incomplete", "", "suspend", "10"):
            raise CaseFailure(f"after the first visit status, score, exit and location are {got}")
        answered = frames_from(platform, "04", "10")
        check_interactions(platform, visit1, [(f, platform.answers[f], True) for f in answered])
        print(f"  first visit: {visit1['suspend_data']!r}, {len(answered)} interactions")

        second = platform.visit(cmi=platform.cmi(entry="resume", earlier=visit1))
        second.to_start()
        want = "Você parou na pergunta 10; digite 10. A primeira ainda sem resposta é a 01."
        second.wait(f"w.document.getElementById('reader').textContent.includes({json.dumps(want)})",
                    "the resume line in the page's live region")
        lines = second.lines()
        print(f"  coming back: {lines}")
        if lines["note"] != want or not lines["noteShown"] or not lines["outsidePicture"] or \
                want not in lines["reader"] or lines["live"] != "polite":
            raise CaseFailure(f"the resume line is not {want!r}, under the picture and in a live region: {lines}")
        type_script(platform.browser, "10{Enter}")
        second.wait("q.events.some((e) => e.type === 'run')", "the run's start")
        if second.lines()["noteShown"]:
            raise CaseFailure("the resume line stays once the run has started")
        rest = frames_from(platform, "10")
        second.answer(rest)
        second.at("panel")
        platform.browser.wait_for(f"{_KEPT} === {len(answered + rest)}",
                                  what="the interactions of frames 10 to 54 committed at the panel")
        mid = platform.record()["core"]
        if (mid["lesson_status"], mid["score"]["raw"]) != ("incomplete", ""):
            raise CaseFailure(f"with 01 to 03 unanswered the status and score are "
                              f"{mid['lesson_status']!r}, {mid['score']['raw']!r}")
        type_script(platform.browser, "r")
        second.titles(1)
        second.answer(["01", "02", "03"])
        second.reply("04", "A")
        second.leave_at_panel()
        calls = platform.wait_finished()
        check_calls(calls, second)
        check_judged(second)
        cmi = platform.record()
        check_stored(cmi)
        core = cmi["core"]
        got = (core["lesson_status"], core["score"]["raw"], core["exit"])
        if got != ("passed", "100", ""):
            raise CaseFailure(f"complete, the status, score and exit are {got}, not passed, 100, ''")
        order = answered + rest + ["01", "02", "03"]
        check_interactions(platform, cmi, [(f, platform.answers[f], True) for f in order])
        print(f"  second visit: {len(order)} interactions, {core['lesson_status']} {core['score']['raw']}")
    finally:
        problems = platform.close()
    return problems


def first_replies(right):
    """RIGHT of the 76 frames right at their first reply, the rest wrong
    first and then right: 68 gives 89 (89.47 rounded down) and failed, 69
    gives 90 and passed."""
    def case(args):
        platform = Platform(args)
        try:
            learner = platform.visit(cmi=platform.cmi())
            wrong = set(platform.order[:len(platform.order) - right])
            learner.titles(1)
            learner.answer(platform.order, wrong_first=wrong)
            _, cmi = learner.finish(platform)
            score = str(100 * right // len(platform.order))
            status = "passed" if 10 * (len(platform.order) - right) <= len(platform.order) else "failed"
            got = (cmi["core"]["score"]["raw"], cmi["core"]["lesson_status"])
            print(f"  {right} right at their first reply: {got}")
            if got != (score, status) or score != {68: "89", 69: "90"}.get(right, score):
                raise CaseFailure(f"{right} of 76 right gives {got}, not {score} {status}")
        finally:
            problems = platform.close()
        return problems
    return case


# (lesson mode, credit): an attempt reopened so that it cannot change.
NO_CHANGE = [("review", "no-credit"), ("normal", "no-credit"), ("browse", "credit")]


def review(args):
    """An attempt opened for review, browse or without credit: the frames
    can be answered, but nothing that changes the attempt is sent (no value
    set, no commit), and the data model stays as it was."""
    platform = Platform(args)
    try:
        earlier = {"core": {"lesson_location": "06", "lesson_status": "incomplete", "score": {}},
                   "suspend_data": suspend_data(platform, {f: "r" for f in platform.order[:5]}, 5),
                   "interactions": {str(n): {"id": f, "type": "fill-in", "student_response": platform.answers[f],
                                             "result": "correct"}
                                    for n, f in enumerate(platform.order[:5])}}
        earlier["core"]["score"] = {"raw": "", "min": "", "max": ""}
        for mode, credit in NO_CHANGE:
            learner = platform.visit(cmi=platform.cmi(entry="", mode=mode, credit=credit, earlier=earlier))
            platform.browser.wait_for("calls.some((c) => c.name === 'LMSInitialize')", what="LMSInitialize")
            before = platform.record()
            learner.titles(1)
            learner.answer(frames_from(platform, "01", "08"), wrong_first={"06a"})
            learner.reply("08", "A")
            learner.leave_at_panel()
            calls = platform.wait_finished()
            check_calls(calls, learner)
            changing = [c for c in calls if c["name"] in ("LMSSetValue", "LMSCommit")]
            after = platform.record()
            print(f"  {mode}, {credit}: {len(calls)} calls, {sorted({c['name'] for c in calls})}")
            # Restored from the suspend data whatever the entry ("" here).
            want = "Você parou na pergunta 06; digite 6."
            if learner.resumed != want:
                raise CaseFailure(f"{mode}, {credit}: at start selection the page said {learner.resumed!r}, "
                                  f"not {want!r}")
            if changing:
                raise CaseFailure(f"{mode}, {credit}: the page sent {changing[:3]}")
            if before != after:
                raise CaseFailure(f"{mode}, {credit}: the data model changed:\n  {before}\n  {after}")
    finally:
        problems = platform.close()
    return problems


def failing_platform(args):
    """A platform whose every call answers "false" with an error set, and
    one whose every call throws: the course runs as without one, every
    reply judged as typed, the page's end as usual."""
    platform = Platform(args)
    try:
        for runtime in ("failing", "throwing"):
            learner = platform.visit(runtime=runtime)
            learner.titles(1)
            learner.answer(frames_from(platform, "01", "06a"), wrong_first={"01"}, alternate={"02"})
            learner.reply("06a", "A")
            learner.leave_at_panel()
            check_judged(learner)
            calls = platform.calls()
            print(f"  {runtime}: {len(calls)} calls, {sorted({c['name'] for c in calls})}; the course ran")
            if learner.lines()["platform"] != "scorm":
                raise CaseFailure(f"{runtime}: the page did not find the platform's API")
            check_unrecorded_line(learner, True, f"{runtime} platform")
    finally:
        problems = platform.close()
    return problems


def refusal(call, element, error, value=None):
    """A call the platform refuses for ELEMENT (a pattern) with ERROR."""
    return {"call": call, "element": element, "error": error, **({"value": value} if value else {})}


def check_unrecorded_line(learner, shown, what):
    """The line that nothing is recorded: outside the picture and in the
    live region when SHOWN, else not there."""
    lines = learner.lines()
    want = UNRECORDED_LINE if shown else ""
    if lines["unrecorded"] != want or (shown and (not lines["unrecordedOutside"] or want not in lines["unrecordedSaid"])):
        raise CaseFailure(f"{what}: the line that nothing is recorded is {lines['unrecorded']!r}, not {want!r} "
                          f"outside the picture and in the live region: {lines}")


UNRECORDED_LINE = "As suas respostas não estão sendo registradas na plataforma; avise o professor."

# A part of an interaction the platform will never take (for the frames
# 01 to 05; 02 has an alternate answer, its second pattern): the others
# are set, the later interactions recorded; a refused id leaves its
# interaction out, its index unused.
REFUSED_PARTS = [
    ("correct_responses", r"cmi\.interactions\.\d+\.correct_responses\.1\.pattern", "405", None),
    ("latency", r"cmi\.interactions\.\d+\.latency", "401", None),
    ("time", r"cmi\.interactions\.\d+\.time", "402", None),
    ("student_response", r"cmi\.interactions\.\d+\.student_response", "405", None),
    ("id", r"cmi\.interactions\.\d+\.id", "201", "02"),
]


def refused_parts(args):
    """Each row of REFUSED_PARTS: the interactions of 01 to 05 recorded in
    order, whole but for the refused part."""
    platform = Platform(args)
    try:
        frames = frames_from(platform, "01", "06")
        for part, element, error, value in REFUSED_PARTS:
            learner = platform.visit(cmi=platform.cmi(), refuse=[refusal("LMSSetValue", element, error, value)])
            learner.titles(1)
            learner.answer(frames)
            learner.wait("q.asking === '06' && q.waitsForInput", "the prompt of frame 06")
            cmi = platform.record()
            got = interactions(cmi)
            ids = [i["id"] for _, i in got]
            want = [f for f in frames if f != value]
            if ids != want or [n for n, _ in got] != list(range(len(want))):
                raise CaseFailure(f"{part} refused: the interactions are {[(n, i['id']) for n, i in got]}, "
                                  f"not {want} from 0")
            alternates = {f: a for f, _, a in platform.frames}
            for _, i in got:
                empty = [k for k in ("student_response", "latency", "time") if i[k] == ""]
                patterns = [p["pattern"] for _, p in sorted(i["correct_responses"].items())]
                want_patterns = [platform.answers[i["id"]]] + \
                    ([alternates[i["id"]]] if alternates[i["id"]] and part != "correct_responses" else [])
                if empty != ([part] if part in ("student_response", "latency", "time") else []) or \
                        patterns != want_patterns or i["result"] != "correct":
                    raise CaseFailure(f"{part} refused: interaction {i['id']} is {i}")
            check_unrecorded_line(learner, False, f"{part} refused")
            print(f"  {part} refused ({error}): interactions {ids}")
    finally:
        problems = platform.close()
    return problems


def earlier_visit(platform, marks, status="incomplete", location="", suspend=None, count=None,
                  kept=()):
    """What an earlier visit left: MARKS (frame id -> r, a or w) in the
    page's suspend data (or SUSPEND as it is), with the next index COUNT
    (the number of KEPT), the status, the location, one interaction each
    frame id of KEPT."""
    kept = list(kept)
    return {"core": {"lesson_location": location, "lesson_status": status,
                     "score": {"raw": "", "min": "", "max": ""}},
            "suspend_data": suspend if suspend is not None else
            suspend_data(platform, marks, len(kept) if count is None else count),
            "interactions": {str(n): {"id": f, "type": "fill-in", "student_response": "x", "result": "correct"}
                             for n, f in enumerate(kept)}}


# The status the platform held at entry, and the suspend data: the page's
# own (every frame answered but 01 to 06) or one it cannot read. With its
# own, incomplete after 01 to 05 and passed after 06; with another, a
# grade of before stays.
ENTRY_STATUSES = [("completed", True), ("browsed", True), ("passed", True), ("failed", True), ("unreadable", True),
                  ("passed", False), ("failed", False)]


def entry_statuses(args):
    platform = Platform(args)
    try:
        first = frames_from(platform, "01", "06")
        answered = {f: "r" for f in frames_from(platform, "06a")}
        for status, own in ENTRY_STATUSES:
            earlier = earlier_visit(platform, answered, status="passed" if status == "unreadable" else status,
                                    suspend=None if own else "rascunho de outro curso")
            refuse = [refusal("LMSGetValue", r"cmi\.core\.lesson_status", "101")] if status == "unreadable" else []
            learner = platform.visit(cmi=platform.cmi(entry="resume", earlier=earlier), refuse=refuse)
            learner.titles(1)
            learner.answer(first)
            learner.wait("q.asking === '06' && q.waitsForInput", "the prompt of frame 06")
            mid = platform.record()["core"]
            want = "incomplete" if own else status
            if (mid["lesson_status"], mid["exit"], mid["score"]["raw"]) != (want, "suspend", ""):
                raise CaseFailure(f"entry {status} ({'own' if own else 'foreign'} suspend data), 5 frames "
                                  f"answered: {mid['lesson_status']!r}, exit {mid['exit']!r}, "
                                  f"score {mid['score']['raw']!r}, not {want}, suspend, none")
            if own:
                learner.answer(["06"])
                learner.wait("q.asking === '06a' && q.waitsForInput", "the prompt of frame 06a")
                end = platform.record()["core"]
                if (end["lesson_status"], end["exit"], end["score"]["raw"]) != ("passed", "", "100"):
                    raise CaseFailure(f"entry {status}, every frame answered: {end['lesson_status']!r}, "
                                      f"exit {end['exit']!r}, score {end['score']['raw']!r}")
            print(f"  entry {status}, {'own' if own else 'foreign'} suspend data: {want} after 5 frames"
                  + (", passed at the end" if own else ""))
    finally:
        problems = platform.close()
    return problems


def resume_data(args):
    """Resume data the page cannot take, and counts it must not trust: the
    course starts (or resumes), no interaction the platform holds is
    overwritten, no frame counted twice."""
    platform = Platform(args)
    try:
        name = platform.course_name()
        five = platform.order[:5]
        marks = {f: "r" for f in five}
        foreign = [f"x{n}" for n in range(1, 6)]
        no_count = [refusal("LMSGetValue", r"cmi\.interactions\._count", "401")]
        rows = [
            ("garbage", earlier_visit(platform, {}, suspend="\x00;;Q2;;", kept=foreign), [], True),
            ("too long", earlier_visit(platform, {}, suspend=f"Q2;{name};" + "r" * 90 + ";5", kept=foreign), [], True),
            ("another version", earlier_visit(platform, {}, suspend="Q1;" + "r" * 5 + "-" * 71 + ";5", kept=foreign),
             [], True),
            ("another course's", earlier_visit(platform, {}, suspend="Q2;00000000;" + "r" * 5 + "-" * 71 + ";5",
                                               kept=foreign), [], True),
            ("a count of 0 without _count", earlier_visit(platform, marks, location="06", count=0, kept=five),
             no_count, False),
            ("a count of 1000 without _count", earlier_visit(platform, marks, location="06", count=1000, kept=five),
             no_count, False),
        ]
        # scorm-again says why it refuses an index past its count.
        platform.allow_console(r"^on the console: console\.error: .*cmi\.interactions\.1000\.id")
        for what, earlier, refuse, starts_over in rows:
            learner = platform.visit(cmi=platform.cmi(entry="resume", earlier=earlier), refuse=refuse)
            before = interactions(platform.record())
            start = "01" if starts_over else "06"
            learner.titles(int(start))
            if starts_over and learner.resumed:
                raise CaseFailure(f"{what}: at start selection the page said {learner.resumed!r}")
            new = [start, platform.order[platform.order.index(start) + 1]]
            learner.answer(new)
            learner.wait(f"q.asking === {json.dumps(platform.order[platform.order.index(new[1]) + 1])} && "
                         "q.waitsForInput", "the prompt after them")
            cmi = platform.record()
            after = interactions(cmi)
            if after[:len(before)] != before:
                raise CaseFailure(f"{what}: interactions overwritten:\n  {before}\n  {after[:len(before)]}")
            added = [i["id"] for _, i in after[len(before):]]
            marked, _ = suspend_marks(cmi)
            counted = sum(m != "-" for m in marked)
            refused_index = "1000" in what
            if added != ([] if refused_index else new) or counted != (2 if starts_over else 7):
                raise CaseFailure(f"{what}: added {added}, {counted} frames marked ({cmi['suspend_data']!r})")
            # The index past the platform's count is refused: nothing is recorded, and the learner is told.
            check_unrecorded_line(learner, refused_index, what)
            print(f"  {what}: {'starts over' if starts_over else 'resumes'}, added {added}, "
                  f"{counted} frames marked")
    finally:
        problems = platform.close()
    return problems


# The platform's mastery score (as it gives it, or unreadable), the frames
# right at their first reply of 76, and the status: 68 right is 89, 69 is
# 90; the package's 90 where the platform gives none.
MASTERY = [("80", 68, "passed"), ("95", 69, "failed"), ("", 68, "failed"), ("", 69, "passed"),
           ("unreadable", 68, "failed")]


def mastery_score(args):
    """Each row of MASTERY, the last frame answered on an earlier visit's
    record of the others."""
    platform = Platform(args)
    try:
        rest = platform.order[:-1]
        for mastery, right, status in MASTERY:
            marks = {f: "r" if n < right - 1 else "w" for n, f in enumerate(rest)}
            cmi = platform.cmi(entry="resume", earlier=earlier_visit(platform, marks))
            cmi["student_data"]["mastery_score"] = "" if mastery == "unreadable" else mastery
            refuse = [refusal("LMSGetValue", r"cmi\.student_data\.mastery_score", "101")] \
                if mastery == "unreadable" else []
            learner = platform.visit(cmi=cmi, refuse=refuse)
            learner.titles(int(platform.order[-1]))
            learner.answer(platform.order[-1:])
            learner.wait("q.events.some((e) => e.type === 'judged')", "the last frame judged")
            core = platform.browser.wait_for("record().cmi.core.score.raw && record().cmi.core",
                                             what="the score recorded")
            got = (core["score"]["raw"], core["lesson_status"])
            print(f"  mastery {mastery or 'none'}, {right} right: {got}")
            if got != (str(100 * right // 76), status):
                raise CaseFailure(f"mastery {mastery!r}, {right} right: {got}, not {status}")
    finally:
        problems = platform.close()
    return problems


def initialize_refused(args):
    """LMSInitialize answers "false" (a reload in some players): the line
    that nothing is recorded, at once and beside the resume line; once it
    answers "true" at a commit point, the replies judged meanwhile are
    recorded and the line goes."""
    platform = Platform(args)
    try:
        learner = platform.visit(cmi=platform.cmi(), initializeDown=True)
        learner.to_start()
        check_unrecorded_line(learner, True, "at start selection, LMSInitialize refused")
        type_script(platform.browser, "1{Enter}")
        learner.answer(["01", "02"], wrong_first={"02"})
        learner.wait("q.asking === '03' && q.waitsForInput", "the prompt of frame 03")
        check_unrecorded_line(learner, True, "after two replies, LMSInitialize refused")
        platform.browser.evaluate("initializeDown = false")
        learner.answer(["03"])
        learner.wait("q.asking === '04' && q.waitsForInput", "the prompt of frame 04")
        check_unrecorded_line(learner, False, "once LMSInitialize took")
        learner.reply("04", "A")
        calls, cmi = learner.finish(platform)
        check_judged(learner)
        check_interactions(platform, cmi, [("01", platform.answers["01"], True), ("02", "xyz", False),
                                           ("03", platform.answers["03"], True)])
        refused = sum(c["name"] == "LMSInitialize" and c["answer"] == "false" for c in calls)
        print(f"  LMSInitialize refused {refused} times; then the three replies recorded, the line gone")
    finally:
        problems = platform.close()
    return problems


# A commit of 3 s at a right reply and at a wrong one: (frame, reply).
HELD_COMMITS = [("04", "right"), ("05", "wrong")]
HELD_KEYS = "abc{Enter}"


def blocking_commit(args):
    """A platform whose LMSCommit is a synchronous request answered after
    1 s: a reply typed at once at each prompt (the first frame after the
    start number, the next after a right reply, the frame again after a
    wrong one) is judged and recorded as typed, and no call falls while a
    prompt waits for keys. Then a commit of 3 s at a right reply and at a
    wrong one: the verdict comes 3 s after Enter, the rejection stays its
    full 1.5 s, and the keys pressed meanwhile ("abc" and Enter), which
    Chromium hands on once the commit returns, after the next prompt's
    type-ahead drop, are dropped, nothing judged. Firefox throws such keys
    away itself, and its WebDriver BiDi dispatches a key only once the page
    has taken the one before, so none can be pressed there while the page
    is held: it runs the timing alone."""
    platform = Platform(args, engine=args.browser)
    chromium = platform.browser.engine == "chromium"
    try:
        learner = platform.visit(cmi=platform.cmi(), commitMs=1000)
        learner.titles(1)
        learner.answer(["01", "02", "03"], wrong_first={"03"})
        platform.browser.evaluate("commitMs = 3000")
        for frame, verdict in HELD_COMMITS:
            learner.wait(f"q.asking === {json.dumps(frame)} && q.waitsForInput", f"the prompt of frame {frame}")
            reply = platform.answers[frame] if verdict == "right" else "xyz"
            slow = platform.server.slow_requests
            pressed = len(learner.sco("q.pressed"))
            with platform.browser.unawaited_input():
                type_script(platform.browser, reply + "{Enter}")
                deadline = time.monotonic() + devtools.DEADLINE
                while platform.server.slow_requests == slow:
                    if time.monotonic() > deadline:
                        raise CaseFailure(f"the commit of frame {frame}'s reply did not reach the platform's server")
                    time.sleep(0.01)
                if chromium:
                    type_script(platform.browser, HELD_KEYS)  # while the commit holds the page
            learner.typed.append((frame, reply))
            if chromium:
                check_held_keys(learner, frame, verdict, learner.sco("q.pressed")[pressed:])
            if verdict == "wrong":
                learner.answer([frame])
        platform.browser.evaluate("commitMs = 0")
        learner.reply("06", "A")
        calls, cmi = learner.finish(platform)
        check_judged(learner)
        check_interactions(platform, cmi, [("01", platform.answers["01"], True), ("02", platform.answers["02"], True),
                                           ("03", "xyz", False), ("04", platform.answers["04"], True),
                                           ("05", "xyz", False)])
        events, waits, keys = learner.events(), learner.waits(), learner.sco("q.keys")
        for frame, verdict in HELD_COMMITS:
            judged = [e for e in events if e["type"] == "judged" and e["label"].startswith(frame)][0]
            enter = max(k for k in keys if k <= judged["at"])
            commit = next(c for c in calls if c["name"] == "LMSCommit" and c["start"] >= judged["at"] - CLOCKS)
            shown = next(w for w in waits if w["at"] >= commit["end"] - CLOCKS)
            print(f"  {platform.browser.engine}, a {verdict} reply: Enter to the verdict {shown['at'] - enter:.0f} ms "
                  f"(the commit {commit['end'] - commit['start']:.0f} ms)", end="")
            if shown["at"] - enter < 3000:
                raise CaseFailure(f"frame {frame}: the verdict came {shown['at'] - enter:.0f} ms after Enter")
            if verdict == "wrong":
                back = next(w for w in waits if w["input"] and w["at"] > shown["at"])
                print(f", the rejection {back['at'] - shown['at']:.0f} ms", end="")
                # 1.5 s on the tutor's clock, which moves a tick (55 ms) at
                # a time: the pause may begin anywhere within a tick.
                if shown["input"] or back["at"] - shown["at"] < 1500 - 55:
                    raise CaseFailure(f"frame {frame}: the rejection stayed {back['at'] - shown['at']:.0f} ms")
            print()
    finally:
        problems = platform.close()
    return problems


def check_held_keys(learner, frame, verdict, pressed):
    """The keys of HELD_KEYS, the last keydowns PRESSED, were pressed while
    frame FRAME's commit held the page and handed on after it: after a right
    reply, once the next prompt (and its type-ahead drop) was up. That
    nothing was judged of them, check_judged tells."""
    held = pressed[-4:]
    calls = learner.platform.calls()
    judged = [e for e in learner.events() if e["type"] == "judged" and e["label"].startswith(frame)][0]
    commit = next(c for c in calls if c["name"] == "LMSCommit" and c["start"] >= judged["at"] - CLOCKS)
    shown = next(w for w in learner.waits() if w["at"] >= commit["end"] - CLOCKS)
    keys = [p["key"] for p in held]
    during = all(commit["start"] - CLOCKS <= p["pressed"] <= commit["end"] + CLOCKS for p in held)
    given = min(p["given"] for p in held)
    print(f"  frame {frame}: {keys} pressed during its commit, handed on {given - commit['end']:.0f} ms after it, "
          f"{given - shown['at']:.0f} ms after the {'prompt' if shown['input'] else 'rejection'} was up")
    if keys != ["a", "b", "c", "Enter"] or not during or given < shown["at"] - CLOCKS \
            or shown["input"] != (verdict == "right"):
        raise CaseFailure(f"frame {frame}: the keys held were {held}, the commit from {commit['start']:.0f} "
                          f"to {commit['end']:.0f}, the next wait {shown}")


# Ways a visit ends before its record is complete, and the moments: a
# wrong reply in its 1.5 s rejection, the last frame in the 5 s closing.
ENDINGS = ["crash", "reload", "closed"]
MOMENTS = ["wrong reply", "last frame"]


def kept_through(args):
    """{the tab's process crashed (Page.crash), the player reloaded, the
    browser closed} x MOMENTS, in a player that writes the attempt's data into
    its page from its server: the next visit holds the reply whose verdict
    was shown (a wrong reply is not taken again as the first), and the
    completion."""
    platform = Platform(args)
    old_reads = 0
    try:
        done = {f: "r" for f in platform.order[:-1]}
        for ending in ENDINGS:
            for moment in MOMENTS:
                last = moment == "last frame"
                platform.server.keep(earlier_visit(platform, done) if last else None)
                learner = platform.visit(stored=True)
                if last:
                    learner.titles(int(platform.order[-1]))
                    learner.reply(platform.order[-1], platform.answers[platform.order[-1]])
                else:
                    learner.titles(1)
                    learner.answer(["01", "02"])
                    learner.reply("03", "xyz")
                launches = len(platform.server.launches)
                learner.wait("q.events.some((e) => e.type === 'judged' && e.label.startsWith("
                             f"{json.dumps(platform.order[-1] if last else '03')}))", "the reply judged")
                # On a loaded machine the pause may be over by now: what the
                # ending meets is said, the record is the same.
                paused = not learner.sco("q.waitsForInput")
                if ending == "crash":
                    try:
                        platform.browser.send("Page.crash", timeout=2)
                    except (devtools.Timeout, devtools.ProtocolError, devtools.BrowserGone):
                        pass
                    platform.browser.navigate(platform.server.url("stored.html"))
                elif ending == "reload":
                    platform.browser.reload()
                else:
                    platform.new_browser()
                    platform.browser.navigate(platform.server.url("stored.html"))
                learner = platform.running()
                seen = platform.server.launches[launches]
                kept = interactions(seen) if seen else []
                if last:
                    core = seen["core"] if seen else {}
                    got = (core.get("lesson_status"), core.get("score", {}).get("raw"), core.get("exit"))
                    ok = got == ("passed", "100", "")
                else:
                    got = [(i["id"], i["student_response"], i["result"]) for _, i in kept]
                    ok = got == [("01", platform.answers["01"], "correct"), ("02", platform.answers["02"], "correct"),
                                 ("03", "xyz", "wrong")]
                if not ok:
                    raise CaseFailure(f"{ending} at the {moment}: the next visit read {got}")
                if not last:
                    learner.titles(3)
                    stores = platform.server.stores
                    learner.answer(["03"])
                    deadline = time.monotonic() + devtools.DEADLINE
                    while platform.server.stores == stores and time.monotonic() < deadline:
                        time.sleep(0.01)
                    kept = [(i["id"], i["result"]) for _, i in interactions(platform.server.stored)]
                    if kept != [("01", "correct"), ("02", "correct"), ("03", "wrong")]:
                        raise CaseFailure(f"{ending}: 03 answered right at the next visit gives {kept}")
                print(f"  {ending} at the {moment} ({'in' if paused else 'after'} its pause): "
                      f"the next visit read {got}")
        # A reload at a prompt: the location set there leaves with the
        # commit at beforeunload, which may come after the next page's
        # request; how often the next page had the one before.
        platform.server.keep(None)
        learner = platform.visit(stored=True)
        learner.titles(1)
        learner.answer(["01"])
        for frame in platform.order[1:6]:
            learner.wait(f"q.asking === {json.dumps(frame)} && q.waitsForInput", f"the prompt of frame {frame}")
            launches = len(platform.server.launches)
            platform.browser.reload()
            learner = platform.running()
            if platform.server.launches[launches]["core"]["lesson_location"] != frame:
                old_reads += 1
            learner.titles(int(frame))
            learner.answer([frame])
        print(f"  reloads at a prompt whose next page read the location before: {old_reads} of 5")
    finally:
        problems = platform.close()
    return problems


def platform_recovers(args):
    """A platform that refuses every value and commit for five frames, then
    takes them: the learner is told meanwhile that nothing is recorded;
    what could not be committed is committed at the next judged reply, the
    interactions in order from index 0, and the line goes. Then a visit to one
    that cannot give the interactions' count: the next index is the one
    the suspend data keeps."""
    platform = Platform(args)
    try:
        learner = platform.visit(cmi=platform.cmi(), fault="down")
        platform.browser.evaluate("platformDown = true")
        learner.titles(1)
        down = frames_from(platform, "01", "06")
        learner.answer(down, wrong_first={"03"})
        learner.wait("q.asking === '06' && q.waitsForInput", "the prompt of frame 06")
        if platform.browser.evaluate(_KEPT):
            raise CaseFailure("the platform took values while it refused them")
        check_unrecorded_line(learner, True, "every commit refused")
        platform.browser.evaluate("platformDown = false")
        learner.answer(["06"])
        learner.wait("q.asking === '06a' && q.waitsForInput", "the prompt of frame 06a")
        if platform.browser.evaluate(_KEPT) != 6:
            raise CaseFailure("the six interactions were not committed at the reply after the platform came back")
        check_unrecorded_line(learner, False, "the platform back")
        learner.reply("06a", "A")
        learner.leave_at_panel()
        calls = platform.wait_finished()
        check_calls(calls, learner)
        cmi = platform.record()
        check_stored(cmi)
        expected = [(f, "xyz" if f == "03" else platform.answers[f], f != "03") for f in down + ["06"]]
        check_interactions(platform, cmi, expected)
        print(f"  {sum(c['answer'] == 'false' for c in calls)} calls refused, then all committed")

        learner = platform.visit(cmi=platform.cmi(entry="resume", earlier=cmi), fault="noCount")
        learner.titles(6)
        learner.answer(["06", "06a"])
        learner.reply("07", "A")
        learner.leave_at_panel()
        calls = platform.wait_finished()
        check_calls(calls, learner)
        if not any(c["name"] == "LMSGetValue" and c["args"] == ["cmi.interactions._count"] for c in calls):
            raise CaseFailure("the page did not ask for the interactions' count")
        cmi = platform.record()
        check_interactions(platform, cmi, expected + [("06a", platform.answers["06a"], True)])
        print(f"  without the count, frame 06a is interaction {len(expected)}, as the suspend data keeps")
    finally:
        problems = platform.close()
    return problems


# A wrong first reply of the line editor's 255 characters, accents among
# them, and one with markup and accents.
LONG_REPLY = ("ação é " * 40)[:255]
MARKUP_REPLY = '<script>alert("olá")</script> & ção'


def replies_as_text(args):
    """A first reply of 255 characters and one with <script> and accents are
    stored whole, as text."""
    platform = Platform(args)
    try:
        learner = platform.visit(cmi=platform.cmi())
        learner.titles(1)
        learner.reply("01", LONG_REPLY)
        learner.answer(["01"])
        learner.reply("02", MARKUP_REPLY)
        learner.answer(["02"])
        learner.reply("03", "A")
        _, cmi = learner.finish(platform)
        check_judged(learner)
        check_interactions(platform, cmi, [("01", LONG_REPLY, False), ("02", MARKUP_REPLY, False)])
        scripts = learner.sco("w.document.scripts.length")
        print(f"  the replies stored whole: {len(LONG_REPLY)} characters, {MARKUP_REPLY!r}; {scripts} scripts")
    finally:
        problems = platform.close()
    return problems


def no_platform(args):
    """The site and the single file with no platform: at the top, and in a
    frame of another origin whose window has an API it cannot reach. No
    call, no line of the platform's, no console message."""
    www = os.path.join(args.work, "outer")
    os.makedirs(www, exist_ok=True)
    with open(os.path.join(www, "outer.html"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE html><meta charset="utf-8"><link rel="icon" href="data:,"><title>outer</title>'
                '<script src="outer.js"></script>')
    with open(os.path.join(www, "outer.js"), "w", encoding="utf-8") as f:
        f.write("var calls = []; window.API = {};\n"
                "['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSCommit', 'LMSFinish', 'LMSGetLastError']"
                ".forEach(function (n) { API[n] = function () { calls.push(n); return 'true'; }; });\n"
                "function open(url) { var f = document.createElement('iframe'); f.src = url; "
                "document.body.appendChild(f); }\n")
    single_dir = os.path.dirname(os.path.abspath(args.single))
    servers = {"site": devtools.StaticServer(args.site), "single": devtools.StaticServer(single_dir)}
    outer = devtools.StaticServer(www)
    browser = devtools.Browser()
    browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": _RECORDER})
    problems = []

    def in_page(origin, expression, top):
        """EXPRESSION in the live page of ORIGIN, the top one or a frame's
        (whose document the top page of another origin cannot read)."""
        gone = {p.get("executionContextId") for m, p, _ in browser.events if m == "Runtime.executionContextDestroyed"}
        contexts = [p["context"] for m, p, _ in browser.events if m == "Runtime.executionContextCreated"
                    and p["context"]["origin"] == origin and p["context"]["id"] not in gone
                    and p["context"].get("auxData", {}).get("isDefault")
                    and (p["context"]["auxData"].get("frameId") == browser.target_id) == top]
        if not contexts:
            return None
        try:
            result = browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                       "contextId": contexts[-1]["id"]})
        except devtools.ProtocolError:
            return None  # a page gone since, whose successor is not yet there
        return result.get("result", {}).get("value")

    def wait_in_page(origin, expression, top, what):
        deadline = time.monotonic() + devtools.DEADLINE
        while not in_page(origin, expression, top):
            if time.monotonic() > deadline:
                raise CaseFailure(f"{what}: not so in {devtools.DEADLINE:g} s")
            browser.evaluate("new Promise((r) => setTimeout(r, 20))", await_promise=True)

    try:
        for name, server in servers.items():
            page = server.url("index.html" if name == "site" else os.path.basename(args.single))
            for where in ("top", "frame"):
                if where == "top":
                    browser.navigate(page)
                else:
                    browser.navigate(outer.url("outer.html"))
                    browser.evaluate(f"open({json.dumps(page)})")
                top = where == "top"
                wait_in_page(server.origin, "document.body && document.body.dataset.program === 'running'", top,
                             f"the {name} running ({where})")
                wait_in_page(server.origin, "__quindora.phase === 'credits' && __quindora.waitsForInput", top,
                             "the credits")
                if where == "frame":
                    # A frame of another origin takes the keyboard at a click.
                    box = browser.evaluate("(() => { const r = document.querySelector('iframe')"
                                           ".getBoundingClientRect(); return [r.left + r.width / 2, "
                                           "r.top + r.height / 2]; })()")
                    for kind in ("mousePressed", "mouseReleased"):
                        browser.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                                  "button": "left", "clickCount": 1})
                type_script(browser, "x")
                wait_in_page(server.origin, "__quindora.phase === 'enter' && __quindora.waitsForInput", top,
                             "the ENTER prompt")
                state = in_page(server.origin, "({platform: document.body.dataset.platform || null, "
                                "note: !document.getElementById('platform-line').hidden, framed: window.parent !== window})",
                                top)
                if state["framed"] == top:
                    raise CaseFailure(f"the {name} was looked at in the wrong page: {state}")
                state["calls"] = browser.evaluate("window.calls || []")
                print(f"  the {name} at the {where}: {state}")
                if state["platform"] or state["note"] or state["calls"]:
                    raise CaseFailure(f"the {name} ({where}) acted as in a platform: {state}")
    finally:
        problems += [f"on the console: {line}" for line in browser.console]
        origins = [s.origin for s in list(servers.values()) + [outer]]
        problems += [f"a request to another origin: {url}" for url in browser.requests
                     if all(url in foreign_requests([url], origin) for origin in origins)]
        if browser.close() is None:
            problems.append("the browser did not end")
        for server in list(servers.values()) + [outer]:
            server.stop()
        for problem in problems:
            print(f"FAIL: {problem}")
    return problems


CASES = {
    "manifest": manifest,
    "whole_course": whole_course,
    "teacher_course": teacher_course,
    "suspend_and_resume": suspend_and_resume,
    "first_replies_68": first_replies(68),
    "first_replies_69": first_replies(69),
    "review": review,
    "failing_platform": failing_platform,
    "blocking_commit": blocking_commit,
    "refused_parts": refused_parts,
    "entry_statuses": entry_statuses,
    "resume_data": resume_data,
    "mastery_score": mastery_score,
    "initialize_refused": initialize_refused,
    "kept_through": kept_through,
    "platform_recovers": platform_recovers,
    "replies_as_text": replies_as_text,
    "no_platform": no_platform,
}
# The cases that need no platform run-time.
WITHOUT_RUNTIME = {"manifest", "no_platform"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("--package", "--site", "--single", "--frames", "--runtime", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--browser", choices=("chromium", "firefox"), default="chromium",
                        help="the engine of the cases that run in both (blocking_commit)")
    args = parser.parse_args()
    if args.case != "manifest" and not os.access(devtools.CHROMIUM, os.X_OK):
        missing("Chromium (/usr/bin/chromium)", "install the Debian package chromium")
    if shutil.which("emcmake") is None:
        missing("emscripten (emcmake), which builds the browser edition,", "install the Debian package emscripten")
    for path in (args.package, args.single, os.path.join(args.site, "index.html")):
        if not os.path.isfile(path):
            print(f"FAIL: {path} is missing: the web build (browser.web_build) did not make it")
            return 1
    if args.case not in WITHOUT_RUNTIME and not os.path.isfile(os.path.join(args.runtime, RUNTIME_SCRIPT)):
        missing("the npm package scorm-again", "browser.scorm_runtime installs it with npm from the registry")
    if args.browser == "firefox" and not os.access(bidi.FIREFOX, os.X_OK):
        missing(f"Firefox ({bidi.FIREFOX})", "install the Debian package firefox-esr")
    return run_case(args.case, CASES[args.case], args, args.browser)


if __name__ == "__main__":
    sys.exit(main())
