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
import json
import os
import re
import shutil
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from tutor_page import missing, run_case, CaseFailure, final_checks, foreign_requests, type_script  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture", "scorm")
RUNTIME_SCRIPT = os.path.join("node_modules", "scorm-again", "dist", "scorm12.js")


# --- the course ---------------------------------------------------------------

def read_frames(path):
    """(id, answer, alternate or '') of each frame of the frame table, read
    as its quoted items four by four, up to the closing record."""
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
window.__quindora = {events: [], phase: '', asking: '', waitsForInput: false, waits: []};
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
  if (input !== q.waitsForInput) q.waits.push({at: performance.timeOrigin + performance.now(), input: input});
  q.waitsForInput = input;
});
"""

# The package's page in the player's frame.
_SCO = "document.querySelector('iframe').contentWindow"
# How many interactions the player's data model holds.
_KEPT = "Object.keys(record().cmi.interactions).filter((k) => /^\\d+$/.test(k)).length"


class Platform:
    """The player page on a server of the case's own, with the package
    unpacked beside it, in one browser."""

    def __init__(self, args):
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
        self.server = devtools.StaticServer(www)
        self.browser = devtools.Browser()
        self.browser.set_viewport(1024, 768)
        self.browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": _RECORDER})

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

    def visit(self, runtime="scorm-again", cmi=None, fault=None, page=None):
        """Opens the player, sets up its API and opens the package's page in
        its frame; returns once the program runs there."""
        self.browser.navigate(self.server.url("platform.html"))
        setup = {"runtime": runtime, "cmi": cmi or {}, "fault": fault, "page": page or self.page}
        self.browser.evaluate(f"visit({json.dumps(setup)})")
        state = self.browser.wait_for(f"(() => {{ const d = {_SCO}.document; return d && d.body && "
                                      "d.body.dataset.program !== 'loading' && d.body.dataset.program; })()",
                                      what="the package's page running in the player's frame")
        if state != "running":
            raise CaseFailure(f"the package's page went to {state!r}, not 'running'")
        return Learner(self)

    def calls(self):
        return self.browser.evaluate("calls")

    def record(self):
        return self.browser.evaluate("record()")["cmi"]

    def wait_finished(self):
        self.browser.wait_for("calls.some((c) => c.name === 'LMSFinish')", what="the page's LMSFinish")
        return self.calls()

    def close(self):
        problems = final_checks(self.browser, self.server.origin)
        status = self.browser.close()
        self.server.stop()
        if status is None:
            problems.append("the browser did not end after Browser.close, nor when killed")
        for problem in problems:
            print(f"FAIL: {problem}")
        return problems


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

    def events(self):
        return self.sco("q.events")

    def waits(self):
        return self.sco("q.waits")

    def lines(self):
        """The line under the picture and what the platform's live region holds."""
        return self.sco("""(() => {
          const d = w.document, note = d.getElementById('platform-note'), reader = d.getElementById('platform-reader');
          const shown = (e) => !!e && !e.hidden && e.getClientRects().length > 0;
          const n = note && note.getBoundingClientRect(), c = d.getElementById('screen').getBoundingClientRect();
          return {platform: d.body.dataset.platform || null, note: note ? note.textContent : null,
                  noteShown: shown(note), reader: reader ? reader.textContent : null,
                  live: reader ? reader.getAttribute('aria-live') : null,
                  outsidePicture: !!n && (n.top >= c.bottom || n.bottom <= c.top),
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


def check_calls(calls, learner):
    """LMSInitialize first and once, LMSFinish last and at most once, every
    value of its type, and no call while the program waited for time (the
    1.5 s rejection, the 5 s closing pause)."""
    names = [c["name"] for c in calls]
    if names.count("LMSInitialize") != 1 or names[0] != "LMSInitialize":
        raise CaseFailure(f"LMSInitialize is not the first call and the only one: {names[:5]}")
    if names.count("LMSFinish") > 1 or ("LMSFinish" in names and names[-1] != "LMSFinish"):
        raise CaseFailure(f"LMSFinish is not the last call, made once: {names[-5:]}")
    check_sets(calls)
    waits = learner.waits()
    ended = [e["at"] for e in learner.events() if e["type"] == "ended"]
    for i, wait in enumerate(waits):
        if wait["input"]:
            continue
        until = waits[i + 1]["at"] if i + 1 < len(waits) else (ended[0] if ended else float("inf"))
        inside = [c for c in calls if wait["at"] <= c["start"] < until]
        if inside:
            raise CaseFailure(f"{len(inside)} calls while the program waited for time "
                              f"({until - wait['at']:.0f} ms from {wait['at']:.0f}): {inside[:3]}")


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


def suspend_marks(cmi):
    form = re.fullmatch(r"Q1;([-raw]+);(\d+)", cmi["suspend_data"])
    if not form:
        raise CaseFailure(f"the suspend data {cmi['suspend_data']!r} is not of the page's form")
    return form.group(1), int(form.group(2))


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
        learner.leave_at_panel()
        calls = platform.wait_finished()
        check_calls(calls, learner)
        check_judged(learner)
        cmi = platform.record()
        check_stored(cmi)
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
        if len(cmi["suspend_data"]) != 6 + len(platform.order):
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
        if lines["platform"] != "scorm" or "volte à página do curso" not in lines["note"] or \
                not lines["noteShown"] or lines["again"] or lines["reader"] != lines["note"]:
            raise CaseFailure(f"the ended page does not send the learner back to the course page: {lines}")
        commits = sum(c["name"] == "LMSCommit" for c in calls)
        print(f"  {len(calls)} calls, {commits} commits; session time {core['session_time']}; "
              f"suspend data {len(cmi['suspend_data'])} characters")
        show("whole_course", cmi, args.work)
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
        platform.browser.evaluate("leave()")
        calls = platform.wait_finished()
        check_calls(calls, first)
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
        lines = second.lines()
        want = "Você parou na pergunta 10; digite 10. A primeira ainda sem resposta é a 01."
        print(f"  coming back: {lines}")
        if lines["note"] != want or not lines["noteShown"] or not lines["outsidePicture"] or \
                lines["reader"] != want or lines["live"] != "polite":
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
            learner.leave_at_panel()
            check_calls(platform.wait_finished(), learner)
            cmi = platform.record()
            check_stored(cmi)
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
                   "suspend_data": "Q1;" + "r" * 5 + "-" * 71 + ";5",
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
    finally:
        problems = platform.close()
    return problems


def blocking_commit(args):
    """A platform whose LMSCommit takes two seconds, as a synchronous request
    to a slow server: keys typed meanwhile, a burst of right replies with no
    wait between them, are all kept; no call falls inside the rejection's
    pause or the closing one; everything reaches the data model."""
    platform = Platform(args)
    try:
        learner = platform.visit(cmi=platform.cmi(), fault="blockingCommit")
        learner.titles(1)
        learner.answer(["01"], wrong_first={"01"})
        burst = frames_from(platform, "02", "07")
        learner.wait("q.asking === '02' && q.waitsForInput", "the prompt of frame 02")
        type_script(platform.browser, "".join(platform.answers[f] + "{Enter}" for f in burst))
        learner.typed += [(f, platform.answers[f]) for f in burst]
        learner.reply("07", "A")
        learner.leave_at_panel()
        calls = platform.wait_finished()
        check_calls(calls, learner)
        check_judged(learner)
        slow = [c for c in calls if c["name"] == "LMSCommit" and c["end"] - c["start"] >= 2000]
        if len(slow) < 2:
            raise CaseFailure(f"the commits did not block: {[round(c['end'] - c['start']) for c in calls]}")
        events = learner.events()
        wrong = next(e["at"] for e in events if e["type"] == "judged" and e["verdict"] == "wrong")
        back = next(w["at"] for w in learner.waits() if w["input"] and w["at"] > wrong)
        cmi = platform.record()
        check_stored(cmi)
        check_interactions(platform, cmi, [("01", "xyz", False)] + [(f, platform.answers[f], True) for f in burst])
        print(f"  {len(slow)} commits of two seconds; the rejection's pause took {back - wrong:.0f} ms")
    finally:
        problems = platform.close()
    return problems


def platform_recovers(args):
    """A platform that refuses every value and commit for five frames, then
    takes them: what could not be committed is committed at the next
    prompt, the interactions in order from index 0. Then a visit to one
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
        platform.browser.evaluate("platformDown = false")
        learner.answer(["06"])
        learner.wait("q.asking === '06a' && q.waitsForInput", "the prompt of frame 06a")
        platform.browser.wait_for(f"{_KEPT} === 6",
                                  what="the six interactions committed at the prompt after the platform came back")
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
        learner.leave_at_panel()
        check_calls(platform.wait_finished(), learner)
        check_judged(learner)
        cmi = platform.record()
        check_stored(cmi)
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
                                "note: !!document.getElementById('platform-note'), framed: window.parent !== window})",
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
    "suspend_and_resume": suspend_and_resume,
    "first_replies_68": first_replies(68),
    "first_replies_69": first_replies(69),
    "review": review,
    "failing_platform": failing_platform,
    "blocking_commit": blocking_commit,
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
    return run_case(args.case, CASES[args.case], args, "chromium")


if __name__ == "__main__":
    sys.exit(main())
