#!/usr/bin/env python3
"""The browser edition in Chromium (typed through the DevTools protocol,
devtools.py) or Firefox (through WebDriver BiDi, bidi.py), and compared
with the replay tool for the same keys.

    cases.py CASE --site DIR --single FILE --replay REPLAY
             --picture-check PICTURE_CHECK --work DIR
             [--browser chromium|firefox] [--shots DIR]

CASE is one of the names in CASES below, each with the engines it runs in.
Every case also fails for any message on the browser's console and any
request to another origin. --shots keeps the screenshots a case takes of
the page (phones, a tablet, the ended page). Exit status: 0 passed, 1
failed, 77 skipped (a tool missing, outside CI).
"""

import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bidi  # noqa: E402
import devtools  # noqa: E402
from devtools import ALT, CTRL, DEADLINE  # noqa: E402
import tutor_page  # noqa: E402
from tutor_page import (BOTH, run_page_cases, CaseFailure, Replay, TutorPage,  # noqa: E402
                        announcement_lines, collapse, end_case, type_script)


def missing(what, package):
    """Ends the case for want of WHAT, a tool of a Debian package."""
    tutor_page.missing(what, f"install the Debian package {package}")


class Compose:
    """Text an input method commits (Input.insertText): in the replay's
    script, the text itself."""

    def __init__(self, text):
        self.text = text


# --- the tour of the tutor's screens -------------------------------------------

# (name, keys): each step's keys, typed once the step before shows its
# picture; each picture differs from the one before, so that seeing it
# proves the keys were read. Picked from tests/scenarios/: x leaves the
# credits for the ENTER prompt, where other keys beep and flash it; 55 is
# past the last frame (54), refused with a beep; frame 01 takes REFLEXOS,
# frame 02 RESPONDE and, as an alternate, REAGE; A opens the score panel
# and R there starts again at the credits.
TOUR = [
    ("enter_prompt", "x"),
    ("enter_prompt_one_wrong_key", "a"),
    ("enter_prompt_two_wrong_keys", "b"),
    ("number_prompt", "{Enter}"),
    ("number_typed", "55"),
    ("number_refused", "{Enter}"),
    ("number_typed_again", "1"),
    ("first_frame", "{Enter}"),
    ("wrong_reply_typed", "reflexo"),
    ("wrong_reply_after_its_pause", "{Enter}"),
    ("right_reply_typed", "reflexos"),
    ("right_reply", "{Enter}"),
    ("alternate_reply_typed", "reage"),
    ("alternate_reply", "{Enter}"),
    ("panel_reply_typed", "A"),
    ("score_panel", "{Enter}"),
    ("credits_after_restart", "r"),
]
TO_FIRST_FRAME = [("enter_prompt", "x"), ("number_prompt", "{Enter}"), ("number_typed", "1"),
                  ("first_frame", "{Enter}")]
FIRST_FRAME = "x{Enter}1{Enter}"


def script_of(keys):
    return keys.text if isinstance(keys, Compose) else keys


class Case:
    """One case's browser, server and page. VIEWPORT is (width, height,
    device pixels a pixel); MOBILE a phone's viewport rules and TOUCH a
    touch screen, which only Chromium can show the page; RATE a slow
    server's bytes a second; CHROMIUM_ARGS and FIREFOX_PREFS what the
    browser is started with."""

    def __init__(self, args, viewport=(1280, 1000, 1.0), headless=True, window_size=None, mobile=False,
                 touch=False, rate=None, chromium_args=(), firefox_prefs=None):
        self.args = args
        self.engine = args.browser
        self.server = devtools.StaticServer(args.site, rate=rate)
        self.origin = self.server.origin
        dpr = viewport[2] if viewport else 1
        if self.engine == "firefox":
            self.browser = bidi.Browser(headless=headless, prefs=firefox_prefs)
        else:
            self.browser = devtools.Browser(headless=headless, window_size=window_size,
                                            device_scale_factor=dpr if dpr != 1 else None, extra_args=chromium_args)
        self.touch = touch and self.engine == "chromium"
        if viewport:
            self.set_viewport(*viewport, mobile=mobile)
        self.page = TutorPage(self.browser, Replay(args.replay, args.work), args.picture_check, args.work)
        self.replay = self.page.replay

    def set_viewport(self, width, height, dpr, mobile=False):
        self.browser.set_viewport(width, height, dpr, mobile=mobile, touch=self.touch)

    def shot(self, name):
        """A screenshot of the page as NAME.png in --shots, when given."""
        if self.args.shots:
            os.makedirs(self.args.shots, exist_ok=True)
            path = os.path.join(self.args.shots, f"{name}-{self.engine}.png")
            self.browser.screenshot(path)
            print(f"  screenshot: {path}")

    def open_site(self):
        self.page.open(self.server.url("index.html"))
        self.page.check_canvas_fills_viewport()

    def credits(self, exact=True):
        """Waits for the credits, the 640x200 screen stretched to 4:3."""
        screen = self.replay.screen("")
        if screen.height != 200:
            raise CaseFailure(f"the replay's first screen is {screen.width}x{screen.height}, not the credits")
        print("  credits:", self.page.wait_shows(screen, exact, "credits"))

    def steps(self, steps, exact=True, start=""):
        """Types each step's keys (or commits its composed text) once the
        screen after START and the steps before is shown, and waits for the
        replay's picture after the keys so far. A step whose picture is the
        one before it could be met before its keys are read, so the table
        may not have one. START is "" for the credits."""
        script = start
        previous = self.replay.screen(script)
        for name, keys in steps:
            script += script_of(keys)
            screen = self.replay.screen(script)
            if previous is not None and screen.rgb == previous.rgb and screen.cursor == previous.cursor:
                raise CaseFailure(f"{name}: the keys {script_of(keys)!r} leave the replay's picture as it was")
            if isinstance(keys, Compose):
                self.browser.insert_text(keys.text)
            else:
                type_script(self.browser, keys)
            print(f"  {name}:", self.page.wait_shows(screen, exact, name, previous=previous))
            previous = screen
        return script

    def close(self):
        return end_case(self.browser, self.server, self.origin)


# --- the cases ------------------------------------------------------------------

def pictures(viewport, exact):
    """The tour at one viewport: every screen as the replay tool draws it,
    scaled into the largest centred 4:3 rectangle, black around it."""
    def case(args):
        c = Case(args, viewport=viewport)
        try:
            c.open_site()
            g = c.page.check_canvas_fills_viewport()
            print(f"  the canvas: {g['width']}x{g['height']} for a {g['innerWidth']}x{g['innerHeight']} "
                  f"viewport at {g['dpr']} device pixels a pixel")
            c.credits(exact)
            c.steps(TOUR, exact)
        finally:
            problems = c.close()
        return problems
    return case


def accents(args):
    """Accented letters as an input method commits them: the echo is the
    replay's for the same reply, and so is the verdict after it."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        c.steps([
            ("composed_word", Compose("ação")),
            ("space", " "),
            ("composed_letter", Compose("é")),
            ("capitals", Compose("ÇÃ")),
            ("accented_reply_refused", "{Enter}"),
        ], start=script)
    finally:
        problems = c.close()
    return problems


# (name, token): the break keys while a reply is being typed.
BREAK_KEYS = [("ctrl_pause", "{Break}"), ("ctrl_c", "{CtrlC}")]


def break_key(args):
    """Each break key while typing: the break report as the replay shows
    it; a key after it ends the program, and the page says so outside the
    picture with a button that starts it again (three_runs presses it)."""
    c = Case(args)
    try:
        c.open_site()
        for index, (name, token) in enumerate(BREAK_KEYS):
            print(f" {name}:")
            c.credits()
            script = c.steps(TO_FIRST_FRAME + [("reply_typed", "refl")])
            report = c.replay.screen(script + token)
            rows = [collapse(r) for r in report.rows]
            if "? refl*Break*" not in rows or "Hit any key to return to system" not in rows:
                raise CaseFailure(f"the replay shows no break report after {token}:\n{report.text()}")
            mark = len(c.page.announcements())
            c.steps([(f"{name}_report", token)], start=script)
            c.page.wait_announcement(lambda lines: "Hit any key to return to system" in lines,
                                     "of the break report's last line", after=mark)
            c.browser.press("x")
            c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended")
            state = c.page.ended_state()
            print(f"  ended: {state}")
            if not state["ended"] or "terminou" not in (state["text"] or "") or not state["outsidePicture"]:
                raise CaseFailure(f"{name}: the page does not say the program has ended: {state}")
            if not state["again"] or state["againTag"] != "BUTTON":
                raise CaseFailure(f"{name}: no button #again to start again: {state}")
            if index + 1 < len(BREAK_KEYS):
                c.open_site()
    finally:
        problems = c.close()
    return problems


def quit_key(args):
    """A on the score panel ends the program: the cleared screen the replay
    tool ends on, and the page says the program has ended. The browser
    build catches the program's end in one function only, by its name: a
    change that lost that catch would show here as an uncaught exception."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME + [("panel_asked_for", "A"), ("score_panel", "{Enter}")])
        end = c.replay.screen(script + "A")
        if any(collapse(r) for r in end.rows):
            raise CaseFailure(f"the replay's last screen after A on the panel is not cleared:\n{end.text()}")
        c.steps([("left", "A")], start=script)
        c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended")
        state = c.page.ended_state()
        print(f"  ended: {state}")
        if not state["ended"] or "terminou" not in (state["text"] or "") or not state["outsidePicture"]:
            raise CaseFailure(f"the page does not say the program has ended: {state}")
        if not state["again"] or state["course"]:
            raise CaseFailure(f"the end offers no button to start again: {state}")

        # Inside a learning platform (its script marks the page) the end
        # sends the learner back to the course page instead.
        c.open_site()
        c.credits()
        c.browser.evaluate("document.body.dataset.platform = 'scorm'")
        script = c.steps(TO_FIRST_FRAME + [("panel_asked_for", "A"), ("score_panel", "{Enter}"), ("left", "A")])
        c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended in a platform")
        state = c.page.ended_state()
        print(f"  ended in a platform: {state}")
        if state["again"] or not state["course"] or "abra o Quindora de novo pela página da disciplina" not in (state["text"] or ""):
            raise CaseFailure(f"in a platform the end does not send the learner back to the course page: {state}")
    finally:
        problems = c.close()
    return problems


def insecure_site(args):
    """Served over plain HTTP from another machine (a school's server by
    name, here mapped to this one), the course runs, and the learners'
    screens say nothing of HTTPS: that is the teacher's to know (the
    guide says what HTTPS changes and how to tell)."""
    c = Case(args, chromium_args=("--host-resolver-rules=MAP escola.test 127.0.0.1",))
    try:
        url = c.server.url("index.html").replace("127.0.0.1", "escola.test")
        c.origin = (c.origin, url.rsplit("/", 1)[0])
        c.page.open(url)
        c.credits()
        seen = c.browser.evaluate("({secure: isSecureContext, text: document.body.innerText})")
        print(f"  over HTTP from escola.test: {seen}")
        if seen["secure"]:
            raise CaseFailure("escola.test over HTTP is a secure context: the case tests nothing")
        if "HTTPS" in seen["text"] or "Para o professor" in seen["text"]:
            raise CaseFailure(f"the learners' screen speaks of HTTPS or to the teacher: {seen['text']!r}")
        c.steps(TO_FIRST_FRAME)
    finally:
        problems = c.close()
    return problems


# The document's `quindora` events as a listener set before the page's own
# scripts records them.
RECORD_EVENTS = ("window.__events = []; document.addEventListener('quindora', "
                 "function (e) { window.__events.push(e.detail); });")


def page_events(args):
    """The tutor's events reach the page as the document's `quindora`
    events, in order: the course read, the phases it waits in, the run's start, each frame
    asked, each reply judged (as typed, accents and markup as text), the
    panel's counts and the program's end."""
    c = Case(args)
    try:
        c.browser.add_init_script(RECORD_EVENTS)
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        c.steps([("wrong_reply", Compose("<b>ação</b>")), ("wrong_verdict", "{Enter}"),
                 ("right_reply", "reflexos{Enter}"), ("panel_asked_for", "A"), ("score_panel", "{Enter}"),
                 ("left", "A")], start=script)
        c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended")
        events = c.browser.evaluate("JSON.stringify(window.__events)")
        got = [{k: v for k, v in e.items() if k != "seconds"} for e in json.loads(events)]
        expected = [
            {"type": "course", "sound": True, "title": "O vocabulário do reflexo", "problems": []},
            {"type": "phase", "phase": "credits"}, {"type": "phase", "phase": "enter"},
            {"type": "phase", "phase": "start"}, {"type": "run", "startFrame": 1},
            {"type": "asked", "label": "01- "}, {"type": "phase", "phase": "reply"},
            {"type": "judged", "label": "01- ", "reply": "<b>ação</b>", "verdict": "wrong"},
            {"type": "judged", "label": "01- ", "reply": "reflexos", "verdict": "right"},
            {"type": "asked", "label": "02- "},
            {"type": "panel", "framesPassed": 1, "wrongReplies": 1, "closingReached": False},
            {"type": "phase", "phase": "panel"}, {"type": "ended", "reason": "quit"},
        ]
        print(f"  events: {got}")
        if got != expected:
            raise CaseFailure(f"the page's events are\n  {got}\nnot\n  {expected}")
        seconds = [e["seconds"] for e in json.loads(events) if e["type"] == "judged"]
        if not all(isinstance(s, (int, float)) and s >= 0 for s in seconds):
            raise CaseFailure(f"a judged reply's seconds are not a time: {seconds}")
    finally:
        problems = c.close()
    return problems


def offline(args):
    """Loaded once online, the site runs with the network gone: its server
    stopped, the browser offline, the page reloaded."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        c.browser.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        c.browser.wait_for("navigator.serviceWorker.controller !== null", what="the service worker in control")
        c.server.stop()
        c.browser.set_offline(True)
        c.browser.reload()
        c.page.wait_running()
        c.page.check_canvas_fills_viewport()
        c.credits()
        c.steps(TO_FIRST_FRAME)
    finally:
        problems = c.close()
    return problems


def file_url(args):
    """The single file opened from a folder (file://) runs the tutor."""
    c = Case(args)
    c.origin = None
    try:
        c.page.open("file://" + os.path.abspath(args.single))
        c.page.check_canvas_fills_viewport()
        c.credits()
        c.steps(TO_FIRST_FRAME + [("reply_typed", "reflexos"), ("right_reply", "{Enter}")])
    finally:
        problems = c.close()
    return problems


def no_decompression(args):
    """A browser without DecompressionStream (Firefox before 113, Safari
    before 16.4) runs the single file all the same: its wasm is inflated
    by the page's own inflater (page_inflate.js)."""
    c = Case(args)
    c.origin = None
    try:
        c.browser.add_init_script("delete window.DecompressionStream;")
        c.page.open("file://" + os.path.abspath(args.single))
        if c.browser.evaluate("typeof DecompressionStream") != "undefined":
            raise CaseFailure("the page still has a DecompressionStream")
        c.credits()
        c.steps(TO_FIRST_FRAME + [("reply_typed", "reflexos"), ("right_reply", "{Enter}")])
    finally:
        problems = c.close()
    return problems


def _segments(rows):
    """The readable pieces of screen rows: the text between the cells the
    replay cannot read as characters (#, the boxes' lines), spaces
    collapsed, those with no letter, digit or question mark left out (the
    boxes' bars)."""
    pieces = []
    for row in rows:
        for piece in re.split(r"[#\u2500-\u259f]+", row):
            piece = collapse(piece)
            if any(ch.isalnum() or ch == "?" for ch in piece):
                pieces.append(piece)
    return pieces


def _spoken(pieces):
    """Screen pieces as the live region says them: a blank (three or more
    periods) as "lacuna", the reply prompt's "?" as "resposta", the arrows
    dropped, spaces collapsed."""
    return [collapse(re.sub(r"[<>]{2,}", " ", re.sub(r"\.{3,}", "lacuna", re.sub(r"^\?(?= |$)", "resposta", p))))
            for p in pieces]


def _changed_rows(before, after):
    if before is None:
        return list(after.rows)
    return [row for i, row in enumerate(after.rows) if i >= len(before.rows) or before.rows[i] != row]


def _holds(lines, pieces):
    text = "\n".join(lines)
    return all(piece in text for piece in pieces)


def live_region(args):
    """What the live region announces: at each wait, the text of the rows
    that changed since the announcement before, as the replay shows them
    read as speech; the verdicts of replies; the score panel's counts."""
    c = Case(args)
    page = c.page
    try:
        c.open_site()
        reader = c.browser.evaluate("""(() => { const r = document.getElementById('reader');
          const b = r.getBoundingClientRect();
          return {live: r.getAttribute('aria-live'), width: b.width, height: b.height,
                  hidden: r.hidden || getComputedStyle(r).display === 'none'}; })()""")
        if reader["live"] != "polite" or reader["width"] > 1 or reader["height"] > 1 or reader["hidden"]:
            raise CaseFailure(f"#reader is not a polite live region that is there but not seen: {reader}")
        c.credits()
        checkpoints = [
            ("credits", None, ""),
            ("enter_prompt", "x", "x"),
            ("number_prompt", "{Enter}", "x{Enter}"),
            ("first_frame", "1{Enter}", FIRST_FRAME),
        ]
        after, before = 0, None
        for name, keys, script in checkpoints:
            screen = c.replay.screen(script)
            if keys:
                type_script(c.browser, keys)
                page.wait_shows(screen, True, name)
            wanted = _spoken(_segments(_changed_rows(before, screen)))
            after, lines = page.wait_announcement(lambda ls: _holds(ls, wanted),
                                                  f"holding the {name}'s changed rows {wanted}", after)
            print(f"  {name}: {lines}")
            _check_on_screen(page, screen, name)
            before = screen
            after += 1
        frame_one = before
        if not any(p.startswith("01- A relação") for p in _segments(frame_one.rows)) or \
                "?" not in _segments(frame_one.rows):
            raise CaseFailure(f"the replay's first frame is not the one expected:\n{frame_one.text()}")

        # A wrong reply: the reply and the verdict, announced during the pause.
        type_script(c.browser, "reflexo")
        page.wait_shows(c.replay.screen(FIRST_FRAME + "reflexo"), True, "wrong_reply_typed")
        type_script(c.browser, "{Enter}")
        index, lines = page.wait_announcement(
            lambda ls: _holds(ls, ["resposta reflexo", "INCORRETO! Tente outra vez."]),
            "of the wrong reply's verdict", after)
        print(f"  wrong reply: {lines}")
        if any("01- A relação" in line for line in lines):
            raise CaseFailure(f"the verdict announces the frame's unchanged text again: {lines}")
        after = index + 1
        script = FIRST_FRAME + "reflexo{Enter}"
        page.wait_shows(c.replay.screen(script), True, "wrong_reply_after_its_pause")

        # A right reply: its verdict, then frame 02 and its prompt, not 01 again.
        type_script(c.browser, "reflexos{Enter}")
        script += "reflexos{Enter}"
        frame_two = c.replay.screen(script)
        verdict = [p for p in _segments(frame_two.rows) if "CORRETO!" in p and "INCORRETO" not in p]
        if verdict != ["? REFLEXOS CORRETO! MUITO BEM!"]:
            raise CaseFailure(f"the replay shows no verdict for REFLEXOS:\n{frame_two.text()}")
        index, lines = page.wait_announcement(lambda ls: _holds(ls, _spoken(verdict)), "of the right reply's verdict",
                                              after)
        print(f"  right reply: {lines}")
        page.wait_shows(frame_two, True, "second_frame")
        wanted = [p for p in _segments(frame_two.rows) if p.startswith("02-") or p == "....... à batida com um chute rápido."]
        if len(wanted) != 2:
            raise CaseFailure(f"the replay's second frame is not the one expected:\n{frame_two.text()}")
        index, lines = page.wait_announcement(lambda ls: _holds(ls, _spoken(wanted)) and "resposta" in ls,
                                              "of frame 02 and its prompt", index)
        print(f"  second frame: {lines}")
        if any(line.startswith("01- A relação") for line in lines):
            raise CaseFailure(f"frame 02's announcement holds frame 01's unchanged text: {lines}")
        _check_on_screen(page, frame_two, "second_frame")
        after = index + 1

        # The score panel: its rows and counts (a question and one error).
        type_script(c.browser, "A")
        page.wait_shows(c.replay.screen(script + "A"), True, "panel_reply_typed")
        type_script(c.browser, "{Enter}")
        panel = c.replay.screen(script + "A{Enter}")
        page.wait_shows(panel, True, "score_panel")
        counts = [p for p in _segments(panel.rows) if p.startswith("PERGUNTAS:")]
        if not counts or not re.fullmatch(r"PERGUNTAS: \d+ ERROS: 1", counts[0]):
            raise CaseFailure(f"the replay's score panel shows no counts with one error:\n{panel.text()}")
        wanted = _spoken(_segments(_changed_rows(c.replay.screen(script + "A"), panel)))
        index, lines = page.wait_announcement(lambda ls: _holds(ls, wanted), f"of the score panel {wanted}", after)
        print(f"  score panel: {lines}")
        if any(line.startswith("02-") for line in lines):
            raise CaseFailure(f"the panel's announcement holds the frame's unchanged text: {lines}")
        _check_on_screen(page, panel, "score_panel")
    finally:
        problems = c.close()
    return problems


# The page's own line on the credits, said after the screen's text.
CREDITS_GUIDE = "Pressione uma tecla para começar. Tab sai do curso; um clique na tela ou Tab volta a ele."


def _check_on_screen(page, screen, name):
    """The live region's last text is all on the replay's screen, but for
    the page's line on the credits, which ends it there."""
    log = page.announcements()
    pieces = _spoken(_segments(screen.rows))
    lines = announcement_lines(log[-1] if log else "")
    if name == "credits":
        if not lines or lines[-1] != CREDITS_GUIDE:
            raise CaseFailure(f"the credits' announcement does not end with {CREDITS_GUIDE!r}: {lines}")
        lines = lines[:-1]
    stray = [line for line in lines
             if not any(collapse(part) in piece for part in re.split(r"[#\u2500-\u259f]+", line)
                        if collapse(part) for piece in pieces)]
    if stray:
        raise CaseFailure(f"{name}: the live region holds text that is not on the screen: {stray}\n"
                          f"  the replay's screen:\n{screen.text()}")


# The browser's own shortcuts, which the page must leave to the browser:
# those that change nothing a headless browser with one tab shows (the
# next tab, the address bar, find), whose keydown must not be prevented;
# zoom, which changes the device pixels; and reload. (Bookmark, history,
# downloads and source open other tabs, which would take the keyboard.)
INERT_SHORTCUTS = [("Tab", CTRL), ("PageDown", CTRL), ("l", CTRL), ("f", CTRL)]
RELOAD_SHORTCUTS = [("Ctrl+R", "r", CTRL), ("F5", "F5", 0)]
# Keys the tutor takes as the window does, and what they do to a reply
# (the replay tool's tokens): each must reach the program, not the browser.
# F5 is the browser's reload in the browser edition (backends/browser/
# web_device.js), so it is among the reload shortcuts instead; so is Tab
# the browser's, which takes the focus out (tab_leaves).
TUTOR_KEYS = "reflexo{Left}{Left}{Bksp}{Home}{Del}{End}{Ins}{Right}{Up}{Down}" + \
    "".join(f"{{F{n}}}" for n in range(1, 11) if n != 5) + "s"
# Keys the replay has no token for: they must reach the program too.
OTHER_TUTOR_KEYS = [("PageUp", 0), ("PageDown", 0)]

_KEY_RECORDER = r"""
window.__keysSeen = [];
addEventListener('keydown', (e) => __keysSeen.push({key: e.key, ctrl: e.ctrlKey, alt: e.altKey,
                                                  prevented: e.defaultPrevented}));
"""
_KEYS_SEEN = "__keysSeen.filter(k => !['Control', 'Shift', 'Alt'].includes(k.key))"


def keys(args):
    """The window's keys reach the tutor and do what they do in the replay;
    the browser's own shortcuts stay the browser's (zoom zooms, and the
    canvas follows; reload reloads); F11 and Alt+Enter toggle full
    screen. The window's own size, not an emulated viewport, under which
    the browser's zoom would not change the device pixels."""
    c = Case(args, viewport=None, window_size=(1280, 960))
    page = c.page
    try:
        c.open_site()
        c.credits()
        # The learner's first keys may be the browser's: on the credits,
        # which any key of the tutor's would leave, and zoom, after which
        # the credits fill the new device pixels.
        c.browser.evaluate(_KEY_RECORDER)
        for key, modifiers in INERT_SHORTCUTS:
            c.browser.press(key, modifiers)
        # (The browser keeps some, Ctrl+Tab's among them, from the page.)
        seen = c.browser.evaluate(_KEYS_SEEN)
        if not seen or any(k["prevented"] for k in seen):
            raise CaseFailure(f"the page keeps browser shortcuts from the browser: {seen}")
        for press, ratio in ((("=", CTRL), "devicePixelRatio > 1.05"), (("0", CTRL), "devicePixelRatio === 1")):
            c.browser.press(*press)
            c.browser.wait_for(ratio, what=f"the zoom after Ctrl+{press[0]}")
            c.browser.wait_for("(() => { const c = document.getElementById('screen');"
                               " return c.width === Math.round(c.getBoundingClientRect().width * devicePixelRatio) &&"
                               " c.height === Math.round(c.getBoundingClientRect().height * devicePixelRatio); })()",
                               what=f"the canvas's backing at the zoom after Ctrl+{press[0]}")
            g = page.check_canvas_fills_viewport()
            print(f"  zoom after Ctrl+{press[0]}: {g['innerWidth']}x{g['innerHeight']} at {g['dpr']:.3f}:",
                  page.wait_shows(c.replay.screen(""), True, f"zoom_{press[0]}"))

        script = c.steps(TO_FIRST_FRAME)

        # None of them reached the tutor: the keys after them edit the reply
        # exactly as in the replay, and the tutor's keys are its own.
        c.browser.evaluate("__keysSeen = []")
        c.steps([("edited_reply", TUTOR_KEYS)], start=script)
        for key, modifiers in OTHER_TUTOR_KEYS:
            c.browser.press(key, modifiers)
        c.steps([("reply_cleared", "{Esc}")], start=script + TUTOR_KEYS)
        seen = c.browser.evaluate(_KEYS_SEEN)
        left = [k for k in seen if not k["prevented"] and len(k["key"]) > 1]
        if left:
            raise CaseFailure(f"keys the tutor takes were left to the browser too: {left}")
        print(f"  {len(seen)} keys, the tutor's named keys all kept from the browser")

        for name, key, modifiers in (("F11", "F11", 0), ("Alt+Enter", "Enter", ALT)):
            c.browser.press(key, modifiers)
            c.browser.wait_for("document.fullscreenElement !== null", what=f"full screen after {name}")
            c.browser.press(key, modifiers)
            c.browser.wait_for("document.fullscreenElement === null", what=f"no full screen after {name} again")
            print(f"  {name} went to full screen and back")
        c.steps([("reply_after_full_screen", "reflexos"), ("right_reply", "{Enter}")],
                start=script + TUTOR_KEYS + "{Esc}")

        for name, key, modifiers in RELOAD_SHORTCUTS:
            mark = c.browser.mark()
            c.browser.press(key, modifiers)
            c.browser.wait_loaded(mark)
            page.wait_running()
            print(f"  {name} reloaded the page")
            c.credits()
    finally:
        problems = c.close()
    return problems


def dead_keys(args):
    """Not headless: Chromium in a window on the X server of $DISPLAY, the
    Brazilian layout set; the dead keys and ç typed with xdotool compose
    éãç in the reply, as the replay shows it, and the verdict follows."""
    c = Case(args, headless=False, window_size=(1280, 1000))
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "chromium"],
                                 capture_output=True, text=True, timeout=DEADLINE).stdout.split()
        if not windows:
            raise CaseFailure("no Chromium window on the X server")
        for wid in windows:
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], timeout=DEADLINE, check=False)
        c.browser.wait_for("document.hasFocus()", what="the page with the keyboard's focus")
        screen = c.replay.screen(script + "éãç")
        subprocess.run(["xdotool", "key", "--delay", "30", "dead_acute", "e", "dead_tilde", "a", "ccedilla"],
                       timeout=DEADLINE, check=True)
        print("  dead keys:", c.page.wait_shows(screen, True, "dead_keys"))
        subprocess.run(["xdotool", "key", "Return"], timeout=DEADLINE, check=True)
        print("  verdict:", c.page.wait_shows(c.replay.screen(script + "éãç{Enter}"), True, "verdict"))
    finally:
        problems = c.close()
    return problems


# --- the end ----------------------------------------------------------------------

# The keys that end the program, then an Enter a learner's hands give a
# moment later (the gap is the learner's, not a wait of the test): keys
# are taken again only once every key is up and a second has passed, so
# the Enter presses nothing. (name, keys before the end, the last key,
# seconds to the Enter, the counts the end says or None.)
ENDINGS = [
    ("quit_then_enter_50ms", "reflexos{Enter}A{Enter}", "A", 0.05, "No último painel de resultados: 1 pergunta e 0 erros."),
    ("quit_then_enter_500ms", "reflexos{Enter}A{Enter}", "A", 0.5, "No último painel de resultados: 1 pergunta e 0 erros."),
    ("break_then_enter_50ms", "refl{Break}", "{Enter}", 0.05, None),
]


def _loaded_since(browser, mark):
    return any(m in ("Page.loadEventFired", "browsingContext.load") for m, *_ in browser.events[mark:])


def ended_page(args):
    """The end stays: after A on the score panel, or a break's last key,
    an Enter that follows presses nothing. The page says, outside the
    picture, that the program ended and the counts of the last score
    panel (none after a break before any), with a button to start again
    (three_runs presses it)."""
    c = Case(args)
    try:
        for name, before, last, gap, counts in ENDINGS:
            print(f" {name}:")
            c.open_site()
            c.credits()
            script = c.steps(TO_FIRST_FRAME)
            type_script(c.browser, before)
            script += before
            c.page.wait_shows(c.replay.screen(script), True, f"{name}_before_the_end")
            mark = c.browser.mark()
            type_script(c.browser, last)
            time.sleep(gap)
            c.browser.press("Enter")
            if name == ENDINGS[0][0]:
                # A key held past the second: Tab and Enter still press
                # nothing, until it is let go.
                c.browser.key_down("x")
                c.browser.wait_for("__endedAt >= 0 && performance.now() - __endedAt > 1100",
                                   what="a second since the end")
                c.browser.press("Tab")
                c.browser.press("Enter")
                held = c.browser.evaluate("[document.body.dataset.program, document.body.dataset.ended || '',"
                                          " document.activeElement.id]")
                if held != ["ended", "", "ended"] or _loaded_since(c.browser, mark):
                    raise CaseFailure(f"{name}: keys were taken while one was held (the page's state, whether it"
                                      f" loaded again): {held}, {_loaded_since(c.browser, mark)}")
                c.browser.key_up("x")
            c.browser.wait_for("document.body.dataset.ended === 'armed'", what="keys taken again after the end")
            state = c.page.ended_state()
            print(f"  ended: {state}")
            if state["program"] != "ended" or not state["ended"] or not state["outsidePicture"] or \
                    not (state["text"] or "").startswith("O programa terminou."):
                raise CaseFailure(f"{name}: the page does not say, outside the picture, that the program ended: {state}")
            if state["counts"] != counts:
                raise CaseFailure(f"{name}: the end says the counts {state['counts']!r}, not {counts!r}")
            if not state["again"] or state["againTag"] != "BUTTON" or state["focused"] == "again":
                raise CaseFailure(f"{name}: no button to start again apart from the focus: {state}")
            if state["title"] != "Quindora — fim":
                raise CaseFailure(f"{name}: the title at the end is {state['title']!r}")
            if _loaded_since(c.browser, mark):
                raise CaseFailure(f"{name}: the Enter after the end started the program again")
            if last == "A":
                c.page.wait_shows(c.replay.screen(script + "A"), True, f"{name}_last_screen")
            c.shot(f"ended-{name}")
            # Keys are taken again: Enter on the page still presses
            # nothing (three_runs clicks the button).
            c.browser.press("Enter")
            if c.browser.evaluate("document.body.dataset.program") != "ended":
                raise CaseFailure(f"{name}: an Enter on the ended page left it")
    finally:
        problems = c.close()
    return problems


# Installed before the page's scripts: the listeners each element has (by
# id, or the window and the document), and the audio contexts made and
# closed, as the platform's own calls see them.
_LISTENERS_AND_AUDIO = r"""
(() => {
  const targets = new Map();
  const slot = (target, type, options) => {
    const capture = typeof options === 'boolean' ? options : !!(options && options.capture);
    if (!targets.has(target)) targets.set(target, new Map());
    const types = targets.get(target);
    const key = type + (capture ? ' capture' : '');
    if (!types.has(key)) types.set(key, new Set());
    return types.get(key);
  };
  const add = EventTarget.prototype.addEventListener;
  const remove = EventTarget.prototype.removeEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if (listener) slot(this, type, options).add(listener);
    return add.call(this, type, listener, options);
  };
  EventTarget.prototype.removeEventListener = function (type, listener, options) {
    slot(this, type, options).delete(listener);
    return remove.call(this, type, listener, options);
  };
  const name = (t) => t === window ? 'window' : t === document ? 'document' : (t.id || t.nodeName || 'other');
  window.__listeners = () => {
    const lines = [];
    for (const [target, types] of targets) {
      for (const [type, set] of types) if (set.size) lines.push(`${name(target)} ${type} ${set.size}`);
    }
    return lines.sort();
  };
  window.__audio = {made: 0, closed: 0};
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) { super(...args); window.__audio.made++; }
    close() { window.__audio.closed++; return super.close(); }
  };
})();
"""

# How each run of three_runs ends: A on the score panel, a break's last
# key, or not at all (the last run).
RUN_ENDINGS = [
    ("quit", [("panel_asked_for", "A"), ("score_panel", "{Enter}"), ("left", "A")]),
    ("break", [("reply_typed", "refl"), ("break_report", "{Break}"), ("left", "x")]),
    ("last", [("reply_typed", "reflexos"), ("right_reply", "{Enter}")]),
]


def three_runs(args):
    """Three runs in a row on one page, each after the first started by the
    ended page's button, without a reload: each shows the credits and takes
    keys as the replay shows them, and nothing of a run before stays: the
    page has the same listeners at each run's first frame, and one audio
    context at most, the runs' before it closed."""
    c = Case(args)
    try:
        c.browser.add_init_script(_LISTENERS_AND_AUDIO)
        c.open_site()
        mark = c.browser.mark()
        c.browser.evaluate("window.__samePage = true")
        first = None
        for run, (ending, steps) in enumerate(RUN_ENDINGS):
            print(f" run {run + 1}, ended by {ending}:")
            c.credits()
            script = c.steps(TO_FIRST_FRAME)
            listeners = c.browser.evaluate("__listeners()")
            audio = c.browser.evaluate("__audio")
            print(f"  at the first frame: {len(listeners)} kinds of listener, audio contexts {audio}")
            first = first or listeners
            if listeners != first:
                raise CaseFailure(f"run {run + 1}: the page's listeners are not the first run's:\n"
                                  f"  now   {listeners}\n  first {first}")
            if audio != {"made": run + 1, "closed": run}:
                raise CaseFailure(f"run {run + 1}: {audio['made']} audio contexts made and {audio['closed']} "
                                  f"closed, not one a run, the runs' before closed")
            c.steps(steps[:-1], start=script)
            if ending == "last":
                c.steps(steps[-1:], start=script + "".join(keys for _, keys in steps[:-1]))
                break
            type_script(c.browser, steps[-1][1])
            c.browser.wait_for("document.body.dataset.ended === 'armed'", what=f"run {run + 1} ended, keys taken")
            state = c.page.ended_state()
            if not state["ended"] or not state["again"]:
                raise CaseFailure(f"run {run + 1}: no ended page with its button: {state}")
            c.page.click(*state["againCentre"])
            c.page.wait_running()
        if not c.browser.evaluate("window.__samePage === true") or _loaded_since(c.browser, mark):
            raise CaseFailure("the page was loaded again between the runs")
    finally:
        problems = c.close()
    return problems


# --- phones and tablets --------------------------------------------------------------

# (name, width, height, device pixels a pixel, the picture's CSS width and
# height, whether it sits at the top): a phone upright and across, tablets
# upright and across.
DEVICES = [
    ("phone_portrait", 390, 844, 3, (390, 292.5), True),
    ("phone_landscape", 844, 390, 3, (520, 390), False),
    ("tablet_portrait", 820, 1180, 2, (820, 615), True),
    ("tablet_landscape", 1180, 820, 2, (1093.33, 820), False),
]

PICTURE_GEOMETRY = """(() => {
  const c = document.getElementById('screen');
  const r = c.getBoundingClientRect();
  const w = Math.min(r.width, r.height * 4 / 3), h = Math.min(r.height, r.width * 3 / 4);
  const shown = (id) => { const e = document.getElementById(id);
    return !!e && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0; };
  const below = (id) => document.getElementById(id).getBoundingClientRect().top >= r.top + (r.height + h) / 2 - 0.5;
  return {left: r.left + (r.width - w) / 2, top: r.top + (r.height - h) / 2, width: w, height: h,
          canvasWidth: c.width, canvasHeight: c.height, cssWidth: r.width, cssHeight: r.height,
          dpr: devicePixelRatio, inner: [innerWidth, innerHeight], turn: shown('turn'),
          turnBelow: shown('turn') && below('turn'), press: shown('press'),
          pressText: document.getElementById('press').innerText.trim(),
          fontSize: parseFloat(getComputedStyle(document.getElementById('keys')).fontSize),
          enterKeyHint: document.getElementById('keys').getAttribute('enterkeyhint'),
          cursorTop: __cursor.top, cursorBottom: __cursor.bottom};
})()"""


def _check_picture(g, name, want, at_top):
    width, height = want
    if abs(g["width"] - width) > 0.5 or abs(g["height"] - height) > 0.5 or abs(g["left"] - (g["inner"][0] - width) / 2) > 0.5:
        raise CaseFailure(f"{name}: the picture is {g['width']:.2f}x{g['height']:.2f} at "
                          f"{g['left']:.2f},{g['top']:.2f}, not {width}x{height} centred across: {g}")
    if at_top and abs(g["top"]) > 0.5:
        raise CaseFailure(f"{name}: the picture is not at the top: {g}")
    if abs(g["canvasWidth"] - g["cssWidth"] * g["dpr"]) > 1 or abs(g["canvasHeight"] - g["cssHeight"] * g["dpr"]) > 1:
        raise CaseFailure(f"{name}: the canvas is not drawn in device pixels: {g}")


def devices(args):
    """A phone and a tablet, upright and across: the picture at the full
    width from the top when upright (390 by 292.5 on a 390x844 phone), the
    largest 4:3 rectangle across (520x390 on the phone at 844x390); the
    reply box's font at 16 pixels or more and its Enter key labelled; on
    a touch screen (Chromium's), a line upright that suggests turning the
    device, and the credits' line speaks of a tap."""
    c = None
    try:
        for name, width, height, dpr, want, at_top in DEVICES:
            c = Case(args, viewport=(width, height, dpr), mobile=True, touch=True)
            c.page.open(c.server.url("index.html"))
            c.credits(exact=False)
            g = c.browser.evaluate(PICTURE_GEOMETRY)
            print(f"  {name} credits: {g}")
            touch = c.touch
            if touch and at_top and not g["turnBelow"]:
                raise CaseFailure(f"{name}: no line below the picture to turn the device: {g}")
            if not at_top and g["turn"] or not touch and g["turn"]:
                raise CaseFailure(f"{name}: the line to turn the device shows across or without touch: {g}")
            if not g["press"] or ("toque" in g["pressText"]) != touch:
                raise CaseFailure(f"{name}: the credits' line is {g['pressText']!r} (touch: {touch})")
            if g["fontSize"] < 16 or g["enterKeyHint"] != "send":
                raise CaseFailure(f"{name}: the reply box's font is {g['fontSize']} px, its Enter key "
                                  f"{g['enterKeyHint']!r}")
            c.shot(f"{name}-credits")
            c.steps(TO_FIRST_FRAME, exact=False)
            g = c.browser.evaluate(PICTURE_GEOMETRY)
            print(f"  {name} first frame: {g}")
            _check_picture(g, name, want, at_top)
            c.shot(f"{name}-first-frame")
            problems = c.close()
            c = None
            if problems:
                return problems
    finally:
        problems = c.close() if c else []
    return problems


def taps(args):
    """On a phone: a tap on the picture focuses the reply box within the
    tap's own event (mobile browsers bring up their keyboard only then)
    and is the key the credits, "Tecle ENTER" and a break's last key wait
    for; where a line is read it only focuses."""
    c = Case(args, viewport=(390, 844, 3), mobile=True, touch=True)
    page = c.page
    try:
        page.open(c.server.url("index.html"))
        c.credits(exact=False)
        g = c.browser.evaluate(PICTURE_GEOMETRY)
        centre = (g["left"] + g["width"] / 2, g["top"] + g["height"] / 2)
        # Seen after the page's own handlers: the focus the tap gave.
        c.browser.evaluate("window.__taps = []; addEventListener('pointerup', (e) => __taps.push("
                           "{type: e.pointerType, focused: document.activeElement && document.activeElement.id}))")
        script = ""
        for name, keys in (("enter_prompt", "x"), ("number_prompt", "{Enter}")):
            c.browser.evaluate("document.activeElement.blur()")
            c.browser.tap(*centre)
            script += keys
            print(f"  tap to the {name}:", page.wait_shows(c.replay.screen(script), False, name))
        taps = c.browser.evaluate("__taps")
        if len(taps) != 2 or any(t["type"] != "touch" or t["focused"] != "keys" for t in taps):
            raise CaseFailure(f"the taps did not focus the reply box in their own events: {taps}")
        # At the number prompt a tap only focuses: had it been Enter, the
        # empty number would have been refused first.
        c.browser.evaluate("document.activeElement.blur()")
        c.browser.tap(*centre)
        c.browser.wait_for("__taps.length === 3 && document.activeElement.id === 'keys'", what="a third tap's focus")
        c.steps([("first_frame", "1{Enter}")], exact=False, start=script)
        title = c.browser.evaluate("document.title")
        if title != "Quindora — pergunta 01":
            raise CaseFailure(f"the title at frame 01 is {title!r}")
        c.browser.tap(*centre)
        script += "1{Enter}"
        script = c.steps([("reply_after_a_tap", "reflexos{Enter}"), ("break_report", "refl{Break}")], exact=False,
                         start=script)
        # "Hit any key to return to system": a tap is that key.
        c.browser.wait_for("document.title === 'Quindora — interrompido'", what="the break report's wait")
        c.browser.tap(*centre)
        c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended by a tap")
    finally:
        problems = c.close()
    return problems


KEYBOARD_GEOMETRY = """(() => {
  const c = document.getElementById('screen').getBoundingClientRect();
  const w = Math.min(c.width, c.height * 4 / 3), h = Math.min(c.height, c.width * 3 / 4);
  const top = c.top + (c.height - h) / 2;
  const v = window.visualViewport;
  return {top: top, width: w, height: h, visibleTop: v ? v.offsetTop : 0, visible: v ? v.height : innerHeight,
          cursorTop: top + __cursor.top * h, cursorBottom: top + __cursor.bottom * h};
})()"""


def keyboard_up(args):
    """A phone's keyboard takes the bottom of the viewport (here the
    viewport made shorter, as a browser that resizes the page for it does;
    no headless browser shows a real one): upright the picture stays at
    the top at its size; across it keeps its size, and the page moves up
    just enough to keep the cursor's row in view, back when the keyboard
    goes."""
    c = Case(args, viewport=(390, 844, 3), mobile=True, touch=True)
    try:
        c.page.open(c.server.url("index.html"))
        c.credits(exact=False)
        script = c.steps(TO_FIRST_FRAME, exact=False)
        # Frames down to the lower half of the text area, where a keyboard
        # across would cover the cursor.
        c.steps([(reply, reply + "{Enter}") for reply in RIGHT_REPLIES[:5]], exact=False, start=script)
        script += "".join(reply + "{Enter}" for reply in RIGHT_REPLIES[:5])
        for name, full, keyboard, want in (("upright", (390, 844), (390, 450), (390, 292.5)),
                                           ("across", (844, 390), (844, 180), (520, 390))):
            # Turned first, then the keyboard comes up: each as its own change.
            c.set_viewport(*full, 3, mobile=True)
            c.browser.wait_for(f"innerWidth === {full[0]} && document.body.style.height === '{full[1]}px'",
                               what=f"{name}: the page laid out at {full[0]}x{full[1]}")
            c.set_viewport(*keyboard, 3, mobile=True)
            g = c.browser.wait_for(f"(() => {{ const g = {KEYBOARD_GEOMETRY}; return innerHeight === {keyboard[1]}"
                                   f" && g.cursorBottom <= g.visibleTop + g.visible + 0.5 && g.cursorTop >= g.visibleTop - 0.5"
                                   f" && Math.abs(g.width - {want[0]}) < 0.5 && g; }})()",
                                   what=f"{name}: the picture at its size, the cursor's row above the keyboard")
            print(f"  {name} with the keyboard: {g}")
            if abs(g["height"] - want[1]) > 0.5:
                raise CaseFailure(f"{name}: the picture is {g['width']}x{g['height']}, not {want}: {g}")
            if name == "upright" and abs(g["top"]) > 0.5:
                raise CaseFailure(f"{name}: the picture moved from the top: {g}")
            if name == "across" and not g["top"] < -0.5:
                raise CaseFailure(f"{name}: the page did not move up for the cursor's row: {g}")
            c.shot(f"keyboard-{name}")
            c.set_viewport(*full, 3, mobile=True)
            g = c.browser.wait_for(f"(() => {{ const g = {KEYBOARD_GEOMETRY}; return innerHeight === {full[1]} &&"
                                   f" Math.abs(g.top - (g.visible - g.height) / 2) < 0.5 && g; }})()"
                                   if name == "across" else
                                   f"(() => {{ const g = {KEYBOARD_GEOMETRY}; return innerHeight === {full[1]} &&"
                                   f" Math.abs(g.top) < 0.5 && g; }})()",
                                   what=f"{name}: the picture back in place without the keyboard")
        c.steps([("reply", RIGHT_REPLIES[5] + "{Enter}")], exact=False, start=script)
    finally:
        problems = c.close()
    return problems


def composition(args):
    """A word an input method composes (as Android's keyboards do) shows
    as it grows, a letter it takes back goes, and an Enter during the
    composition ends it and sends the reply; a dead key's mark composed
    alone waits for its letter."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        for shown, composed in (("refl", "refl"), ("reflexoz", "reflexoz"), ("reflexoz{Bksp}", "reflexo"),
                                ("reflexos", "reflexos")):
            c.browser.compose(composed)
            print(f"  composing {composed!r}:", c.page.wait_shows(c.replay.screen(script + shown), True, composed))
        c.browser.press("Enter")
        script += "reflexos{Enter}"
        print("  Enter during the composition:", c.page.wait_shows(c.replay.screen(script), True, "sent"))
        box = c.browser.evaluate("document.getElementById('keys').value")
        if box:
            raise CaseFailure(f"the reply box still holds {box!r} after the reply was sent")
        # A dead key's mark, composed alone, waits for its letter: had it
        # been typed (and refused), the letter's Backspace would take the a.
        type_script(c.browser, "a")
        c.page.wait_shows(c.replay.screen(script + "a"), True, "a_typed")
        c.browser.compose("´")
        c.browser.insert_text("é")
        print("  a dead key's mark, then its letter:", c.page.wait_shows(c.replay.screen(script + "aé"), True, "aé"))
        c.steps([("next_reply", "{Esc}responde{Enter}")], start=script + "aé")
    finally:
        problems = c.close()
    return problems


# --- what the page says -----------------------------------------------------------

# What a browser may lack: (name, Chromium's switches, Firefox's
# preferences or None where it has none). Without a JIT V8 has no
# WebAssembly at all; with no function allowed in a module it has
# WebAssembly, and validates nothing the program needs.
LACKS = [
    ("no_webassembly", ("--js-flags=--jitless",), {"javascript.options.wasm": False}),
    ("webassembly_without_the_program", ("--js-flags=--max-wasm-functions=0",), None),
]


# A browser older than the policy's 'wasm-unsafe-eval' refuses to compile
# the page's wasm: the same site, served with a policy that lacks it.
WITHOUT_WASM_POLICY = "policy_without_wasm"
# What such a browser says of the refusal, on the console.
POLICY_REFUSALS = (r"(?i)content.security.policy|refused to compile|wasm-unsafe-eval|unsafe-eval",)


def site_without_wasm_policy(args):
    """The arguments of a case on a copy of the site whose page's policy
    does not allow WebAssembly."""
    site = os.path.join(args.work, "site-without-wasm-policy")
    shutil.rmtree(site, ignore_errors=True)
    shutil.copytree(args.site, site)
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    if text.count(" 'wasm-unsafe-eval'") != 1:
        raise CaseFailure("the site's page has no one 'wasm-unsafe-eval' in its policy")
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace(" 'wasm-unsafe-eval'", ""))
    return argparse.Namespace(**dict(vars(args), site=site))


def no_webassembly(args):
    """In a browser without WebAssembly, or without what the program needs
    of it, or whose page's policy refuses to compile it, the page says, in
    Portuguese, what Quindora is and what the browser needs, and nothing
    else happens: no message on the console (but the refusal's), no
    program. (In Chromium, with JavaScript off, the same for JavaScript.)"""
    problems = []
    for name, switches, prefs in LACKS + [(WITHOUT_WASM_POLICY, (), {})]:
        if args.browser == "firefox" and prefs is None:
            continue
        print(f" {name}:")
        refused = name == WITHOUT_WASM_POLICY
        c = Case(site_without_wasm_policy(args) if refused else args, chromium_args=switches,
                 firefox_prefs=prefs or None)
        try:
            c.browser.navigate(c.server.url("index.html"))
            c.browser.wait_for("document.body.dataset.program === 'unsupported'", what="the page that cannot run")
            said = c.browser.evaluate("""(() => { const m = document.getElementById('unsupported');
              return {shown: !m.hidden && m.getClientRects().length > 0, text: m.innerText, title: document.title,
                      loading: getComputedStyle(document.getElementById('loading')).display !== 'none',
                      lang: document.documentElement.lang}; })()""")
            print(f"  the page: {said}")
            text = collapse(said["text"] or "")
            for part in ("Quindora é um curso programado", "WebAssembly", "Firefox", "Chrome", "Safari"):
                if part not in text:
                    raise CaseFailure(f"{name}: the message does not say {part!r}: {text!r}")
            if not said["shown"] or said["loading"] or said["lang"] != "pt-BR":
                raise CaseFailure(f"{name}: the message is not shown instead of the loading line: {said}")
            c.shot(name.replace("_", "-"))
            if c.engine == "chromium" and name == "no_webassembly":
                c.browser.send("Emulation.setScriptExecutionDisabled", {"value": True})
                c.browser.navigate(c.server.url("index.html"))
                text = c.browser.evaluate("document.body.innerText")
                print(f"  without JavaScript: {text!r}")
                c.browser.send("Emulation.setScriptExecutionDisabled", {"value": False})
                if "Quindora é um curso programado" not in collapse(text) or "JavaScript" not in text \
                        or "Carregando" in text:
                    raise CaseFailure(f"without JavaScript the page does not say what Quindora is and needs: {text!r}")
                c.shot("no-javascript")
        finally:
            problems += end_case(c.browser, c.server, c.origin, allowed=POLICY_REFUSALS if refused else ())
    return problems


# Every value the loading bar takes, from before the page's scripts.
_PROGRESS_LOG = r"""
window.__progress = [];
document.addEventListener('DOMContentLoaded', () => {
  const bar = document.getElementById('progress');
  const line = document.getElementById('loading');
  const note = () => window.__progress.push({value: bar.hasAttribute('value') ? bar.value : null,
                                             shown: getComputedStyle(line).display !== 'none'});
  note();
  new MutationObserver(note).observe(bar, {attributes: true});
});
"""


def loading(args):
    """On a slow connection (the tests' server at 64 KB a second) the page
    shows that the program is loading and how far it has come, and the
    line goes once it runs."""
    c = Case(args, rate=64 * 1024)
    try:
        c.browser.add_init_script(_PROGRESS_LOG)
        c.page.open(c.server.url("index.html"))
        seen = c.browser.evaluate("__progress")
        between = [p for p in seen if p["value"] is not None and 0 < p["value"] < 1 and p["shown"]]
        print(f"  {len(seen)} values of the loading bar, {len(between)} of them part of the way shown")
        if not seen or not seen[0]["shown"] or len(between) < 2:
            raise CaseFailure(f"no loading line with its progress while the program came: {seen}")
        if c.browser.evaluate("getComputedStyle(document.getElementById('loading')).display") != "none":
            raise CaseFailure("the loading line stays once the program runs")
        c.credits()
    finally:
        problems = c.close()
    return problems


def long_paste(args):
    """A paste far longer than a reply reaches the line editor whole: the
    editor keeps to its own limit, as when the same text is typed."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        text = "reflexos" * 40 + "ação"
        c.browser.evaluate(f"document.execCommand('insertText', false, {json.dumps(text)})")
        print("  pasted:", c.page.wait_shows(c.replay.screen(script + text), True, "pasted"))
        c.steps([("verdict", "{Enter}")], start=script + text)
    finally:
        problems = c.close()
    return problems


# The reply box's text and selection as a line: in insert mode the caret a
# bar ("ab|c"), in overtype the selected character in brackets ("a[b]c",
# "ab[]" at the end, where nothing is selected).
_BOX_LINE = """(() => {
  const box = document.getElementById('keys');
  const [text, start, end] = [box.value, box.selectionStart, box.selectionEnd];
  if (end === start + 1) return text.slice(0, start) + '[' + text.slice(start, end) + ']' + text.slice(end);
  return start === end ? text.slice(0, start) + '|' + text.slice(start) : text + ' selected ' + start + '-' + end;
})()"""

# (keys, the box as a line after them), typed in turn at frame 01's reply:
# overtype first, then insert mode, then overtype again; "|" at the end of
# the line is also how overtype shows there ("ab[]" in the console's terms).
REPLY_BOX_EDITS = [
    ("refl", "refl|"),
    ("{Bksp}", "ref|"),
    ("{Left}{Left}", "r[e]f"),
    ("a", "ra[f]"),
    ("{Ins}", "ra|f"),
    ("xy", "raxy|f"),
    ("{Home}", "|raxyf"),
    ("{Del}", "|axyf"),
    ("{End}", "axyf|"),
    ("{Ins}{Home}{Right}", "a[x]yf"),
    ("ç", "aç[y]f"),
    ("{Right}{Bksp}", "aç[f]"),
    ("{Esc}", "|"),
    ("reflexo{Left}", "reflex[o]"),
]


def reply_box(args):
    """The reply box holds the line being edited as the line editor has it,
    for a screen reader to review: after each edit of a table (typing,
    overtype and insert, Home, End, the arrows, Backspace, Del, Esc) its
    text and selection, the character under the cursor selected in
    overtype; a phone's Backspace, which the box takes as an edit of its
    own, is the line editor's; an input method's word composed in the
    middle of the line (Chromium) lands where the cursor is; once the reply
    is sent the box is empty. A box that holds the word asks a phone's keyboard for no
    correction of it."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        asks = c.browser.evaluate("['autocomplete', 'autocorrect', 'autocapitalize', 'spellcheck']"
                                  ".map((name) => document.getElementById('keys').getAttribute(name))")
        if asks != ["off", "off", "off", "false"]:
            raise CaseFailure(f"the reply box's autocomplete, autocorrect, autocapitalize and spellcheck: {asks}")
        for keys, want in REPLY_BOX_EDITS:
            type_script(c.browser, keys)
            script += keys
            try:
                c.browser.wait_for(f"{_BOX_LINE} === {json.dumps(want)}", what=f"the box as {want!r}")
            except devtools.Timeout as timeout:
                raise CaseFailure(f"after {keys!r} the box is {c.browser.evaluate(_BOX_LINE)!r}, not {want!r}") from timeout
            print(f"  {keys!r}: {want!r}")
        print("  the line on the screen:", c.page.wait_shows(c.replay.screen(script), True, "edited"))
        # A phone's Backspace, which comes as the box's own edit: the box
        # takes the selected "o", the line editor the "x" before its cursor,
        # and the box shows the line editor's line.
        c.browser.evaluate("document.execCommand('delete')")
        script += "{Bksp}"
        c.browser.wait_for(f"{_BOX_LINE} === 'refle[o]'", what="the line editor's Backspace in the box")
        print("  a phone's Backspace:", c.page.wait_shows(c.replay.screen(script), True, "phone_backspace"))
        if c.engine == "chromium":
            # A word composed in insert mode at the cursor: the box is left
            # to the composition while it lasts, and holds the line after.
            type_script(c.browser, "{Ins}")
            c.browser.compose("s")
            c.browser.compose("sx")
            c.browser.insert_text("s")
            script += "{Ins}s"
            c.browser.wait_for(f"{_BOX_LINE} === 'refles|o'", what="the composed letter in the box")
            print("  composed in the line:", c.page.wait_shows(c.replay.screen(script), True, "composed"))
        type_script(c.browser, "{Enter}")
        script += "{Enter}"
        c.browser.wait_for(f"{_BOX_LINE} === '|'", what="the box empty once the reply is sent")
        print("  sent:", c.page.wait_shows(c.replay.screen(script), True, "sent"))
    finally:
        problems = c.close()
    return problems


# The text area's rows (TEXT_ROWS of the 30) where frames scroll.
TEXT_ROWS = 22


COURSES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "courses")
EXAMPLE_COURSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "ciclo-da-agua.curso")
SHIPPED_COURSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "reflexo.curso")

# Hands a course file's bytes to the page, as a drop (DROP) or as the
# picker's choice (PICK) would: (name, base64).
DROP = """((name, data) => {
  const file = new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name);
  const carried = new DataTransfer();
  carried.items.add(file);
  document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: carried, bubbles: true, cancelable: true}));
  return true;
})(%s, %s)"""
PICK = """((name, data) => {
  const file = new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name);
  const carried = new DataTransfer();
  carried.items.add(file);
  const input = document.querySelector('input[type=file]');
  input.files = carried.files;
  input.dispatchEvent(new Event('change'));
  return true;
})(%s, %s)"""


def _hand(c, how, path):
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    c.browser.evaluate(how % (json.dumps(os.path.basename(path)), json.dumps(data)))


def _problem_lines(args, path, status=1):
    """What the native checker says of PATH, in Portuguese, as the page
    words each problem: "Linha L, coluna C: message"; it must end with
    STATUS (0 for a sound course's warnings)."""
    run = subprocess.run([args.quindora, "--check", path], capture_output=True, timeout=DEADLINE)
    lines = []
    for line in run.stdout.decode("utf-8").splitlines():
        found = re.match(r"^.*?:(\d+):(\d+): (.*)$", line)
        if found:
            lines.append(f"Linha {found.group(1)}, coluna {found.group(2)}: {found.group(3)}")
    if run.returncode != status or not lines:
        raise CaseFailure(f"quindora --check {path} gave status {run.returncode} and {lines}")
    return lines


def _site_with_example(args):
    """The site copied into the work folder, with the guide's example course."""
    site = os.path.join(args.work, "site")
    shutil.rmtree(site, ignore_errors=True)
    shutil.copytree(args.site, site)
    shutil.copy(EXAMPLE_COURSE, site)
    return argparse.Namespace(**{**vars(args), "site": site})


def course_offline(args):
    """A course `?curso=` named, once loaded under the service worker, opens
    again with the server stopped and the browser offline."""
    c = Case(_site_with_example(args))
    try:
        c.replay = c.page.replay = Replay(args.replay, os.path.join(args.work, "example"), course=EXAMPLE_COURSE)
        c.page.open(c.server.url("index.html?curso=ciclo-da-agua.curso"))
        c.credits()
        c.browser.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        c.browser.wait_for("navigator.serviceWorker.controller !== null", what="the service worker in control")
        # Loaded under the worker, which keeps it.
        c.browser.reload()
        c.page.wait_running()
        c.credits()
        c.server.stop()
        c.browser.set_offline(True)
        c.browser.reload()
        c.page.wait_running()
        c.credits()
        c.steps(TO_FIRST_FRAME)
    finally:
        problems = c.close()
    return problems


# The note of a sound course's warnings under the program: its lines,
# whether it is a status region, and whether it keeps off the canvas.
COURSE_NOTE = """(() => {
  const note = document.getElementById('course-note');
  const canvas = document.getElementById('screen').getBoundingClientRect();
  const box = note.getBoundingClientRect();
  return JSON.stringify({lines: Array.from(note.querySelectorAll('p'), (line) => line.textContent),
                         role: note.getAttribute('role'), hidden: note.hidden,
                         apart: box.height === 0 || box.top >= canvas.bottom - 0.5 || box.bottom <= canvas.top + 0.5,
                         focused: document.activeElement && document.activeElement.id});
})()"""


def _course_note(c, what):
    note = json.loads(c.browser.evaluate(COURSE_NOTE))
    print(f"  the note {what}: {note}")
    if note["role"] != "status" or note["hidden"]:
        raise CaseFailure(f"the course's note is not a status region in view {what}: {note}")
    if not note["apart"]:
        raise CaseFailure(f"the course's note covers the canvas {what}: {note}")
    return note["lines"]


def course_files(args):
    """Courses other than the site's own, all on the same program: the one
    `?curso=` names in the site's folder starts as the replay tool starts
    it; one with problems, dropped on the page, starts no run and the page
    lists its problems as the checker gives them in Portuguese, with their
    lines; a file over the reader's limit is refused unread; the example
    saved as Windows-1252, dropped then, starts and runs as the example
    does, with the checker's Portuguese warning in a status note under the
    program; the shipped course, picked then, runs as the replay shows it,
    the note gone. A UTF-8 course has none. A name that is not a plain file
    name is refused on the page."""
    if not args.quindora:
        raise CaseFailure("course_files needs --quindora, the checker")
    broken = os.path.join(COURSES, "problemas.curso")
    wanted = _problem_lines(args, broken)
    if not any("não tem lacuna" in line for line in wanted):
        raise CaseFailure(f"the checker does not speak Portuguese here: {wanted}")
    c = Case(_site_with_example(args))
    try:
        c.replay = c.page.replay = Replay(args.replay, os.path.join(args.work, "example"), course=EXAMPLE_COURSE)
        c.page.open(c.server.url("index.html?curso=ciclo-da-agua"))
        c.credits()
        c.steps(TO_FIRST_FRAME)
        if _course_note(c, "of a UTF-8 course"):
            raise CaseFailure("a UTF-8 course has a note")
        _hand(c, DROP, broken)
        c.browser.wait_for("document.body.dataset.program === 'problems'", what="the course's problems shown")
        shown = c.browser.evaluate("JSON.stringify(Array.from(document.querySelectorAll('#course-problems li'), "
                                   "(item) => item.textContent))")
        shown = json.loads(shown)
        print(f"  problems: {shown}")
        if shown[:-1] != wanted:
            raise CaseFailure(f"the page lists\n  {shown[:-1]}\nnot the checker's\n  {wanted}")
        heading = c.browser.evaluate("document.querySelector('#course-problems h1').textContent")
        if "problemas.curso" not in heading:
            raise CaseFailure(f"the problems' heading names no file: {heading!r}")
        # A file over the reader's limit is refused unread.
        c.browser.evaluate("""(() => {
          const carried = new DataTransfer();
          carried.items.add(new File([new Uint8Array(1024 * 1024 + 1)], 'grande.curso'));
          document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: carried, bubbles: true, cancelable: true}));
          return true;
        })()""")
        c.browser.wait_for("document.querySelector('#course-problems h1').textContent.includes('grande.curso')",
                           what="the large file refused")
        heading = c.browser.evaluate("document.querySelector('#course-problems h1').textContent")
        if heading != "O arquivo “grande.curso” não é um curso":
            raise CaseFailure(f"a file over the limit gives {heading!r}")
        # An old editor's Windows-1252 reads as the same course.
        ansi = os.path.join(args.work, "ciclo-ansi.curso")
        with open(EXAMPLE_COURSE, encoding="utf-8") as f, open(ansi, "wb") as out:
            out.write(f.read().encode("cp1252"))
        warned = _problem_lines(args, ansi, status=0)
        if not any(line.startswith("Linha ") and "aviso: o arquivo não está em UTF-8" in line for line in warned):
            raise CaseFailure(f"the checker gives no Portuguese warning of the Windows-1252 copy: {warned}")
        _hand(c, DROP, ansi)
        c.browser.wait_for("document.body.dataset.program === 'running'", what="the Windows-1252 course running")
        c.credits()
        c.browser.wait_for("document.querySelectorAll('#course-note p').length > 0", what="the warning's note")
        shown = _course_note(c, "of the Windows-1252 copy")
        if shown != warned:
            raise CaseFailure(f"the note says\n  {shown}\nnot the checker's\n  {warned}")
        # The run goes on under the note: the keys still reach the program.
        c.steps(TO_FIRST_FRAME)
        _hand(c, PICK, SHIPPED_COURSE)
        c.page.wait_running()
        c.replay = c.page.replay = Replay(args.replay, os.path.join(args.work, "shipped"))
        c.credits()
        c.steps(TO_FIRST_FRAME)
        if _course_note(c, "once another course is opened"):
            raise CaseFailure("the Windows-1252 course's note stays on another course")
        c.browser.navigate(c.server.url("index.html?curso=../ciclo-da-agua"))
        c.browser.wait_for("document.body.dataset.program === 'problems'", what="the name refused")
        heading = c.browser.evaluate("document.querySelector('#course-problems h1').textContent")
        if heading != "Este endereço não nomeia um curso":
            raise CaseFailure(f"a name with a folder gives {heading!r}")
    finally:
        problems = c.close()
    return problems



def _new_rows(before, after):
    """(rows scrolled, AFTER's rows that are new): the text area's scroll
    is the shift under which most of its rows read as before."""
    def row(screen, i):
        return screen.rows[i] if i < len(screen.rows) else ""
    best = (-1, 0)
    for shift in range(TEXT_ROWS):
        same = sum(1 for i in range(TEXT_ROWS - shift) if row(after, i) and row(after, i) == row(before, i + shift))
        best = max(best, (same, -shift))
    shift = -best[1]
    new = [row(after, i) for i in range(len(after.rows))
           if row(after, i) != (row(before, i + shift) if i < TEXT_ROWS else row(before, i))
           and not (i < TEXT_ROWS and i + shift >= TEXT_ROWS and not row(after, i))]
    return shift, new


# The first frames' right replies (tests/scenarios/whole_course.keys): the
# frames fill the text area, and from the fifth or so it scrolls.
RIGHT_REPLIES = ["reflexos", "responde", "resposta", "martelo", "batida", "estimulo", "estimulador",
                 "estimulo", "eliciar"]


def live_region_scroll(args):
    """Once the text area scrolls, the live region reads only what is new
    after each reply (the verdict, the next frame's text and its prompt),
    never the rows the scroll moved up."""
    c = Case(args)
    page = c.page
    try:
        c.open_site()
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        before = c.replay.screen(script)
        scrolled = 0
        for reply in RIGHT_REPLIES:
            mark = len(page.announcements())
            type_script(c.browser, reply + "{Enter}")
            script += reply + "{Enter}"
            after = c.replay.screen(script)
            page.wait_shows(after, True, reply)
            shift, rows = _new_rows(before, after)
            new = _spoken(_segments(rows))
            index, lines = page.wait_announcement(lambda ls: _holds(ls, new), f"of what {reply!r} brought {new}", mark)
            print(f"  {reply}: {len(lines)} lines, the text area scrolled {shift} rows: {lines}")
            stray = [line for line in lines if not any(line in piece or piece in line for piece in new)]
            if stray:
                raise CaseFailure(f"after {reply!r} the live region read more than what changed {new}: {stray}")
            scrolled += shift > 0
            before = after
        if scrolled < 2:
            raise CaseFailure(f"the text area scrolled at {scrolled} replies only: the case tests nothing")
    finally:
        problems = c.close()
    return problems



# Each case and the engines it runs in: Firefox over BiDi lacks touch
# capability, input methods, network emulation and the browser's own
# shortcuts (bidi.py).
CASES = {
    # 40 pixels more than 960 for the line on the credits (page.css): the
    # picture at twice the screen's size with or without it.
    "pictures_whole_scale": (pictures((1280, 1000, 1.0), exact=True), BOTH),
    "pictures_fraction": (pictures((1000, 700, 1.0), exact=False), BOTH),
    "pictures_device_pixels": (pictures((800, 600, 1.5), exact=False), BOTH),
    "accents": (accents, BOTH),
    "break_key": (break_key, BOTH),
    "quit_key": (quit_key, BOTH),
    "page_events": (page_events, BOTH),
    "offline": (offline, ("chromium",)),
    "file_url": (file_url, BOTH),
    "no_decompression": (no_decompression, BOTH),
    "live_region": (live_region, BOTH),
    "keys": (keys, ("chromium",)),
    "dead_keys": (dead_keys, ("chromium",)),
    "ended_page": (ended_page, BOTH),
    "three_runs": (three_runs, BOTH),
    "devices": (devices, BOTH),
    "taps": (taps, BOTH),
    "keyboard_up": (keyboard_up, ("chromium",)),
    "composition": (composition, ("chromium",)),
    "insecure_site": (insecure_site, ("chromium",)),
    "no_webassembly": (no_webassembly, BOTH),
    "loading": (loading, BOTH),
    "long_paste": (long_paste, BOTH),
    "reply_box": (reply_box, BOTH),
    "live_region_scroll": (live_region_scroll, BOTH),
    "course_files": (course_files, BOTH),
    "course_offline": (course_offline, ("chromium",)),
}


def main():
    # --quindora: the program, whose checker course_files compares the page with.
    return run_page_cases(__doc__, CASES, optional=("--quindora",))


if __name__ == "__main__":
    sys.exit(main())
