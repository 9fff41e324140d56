#!/usr/bin/env python3
"""The teacher's guide's walk through the workshop (its chapter "Na
oficina do professor"), step by step, in Chromium or Firefox, with what the
guide says taken from the guide itself: the model opened and replaced, key
by key, by the guide's five-frame course with the two mistakes the walk
shows (the long title, the empty blank); each problem in the list as the
guide quotes it, at the line `quindora --check` gives; the first fixed from
its button by a click, the second by Tab and Enter, each time with the
caret at its line; the summary as the guide quotes it; the course tried in
the pane with the guide's replies (the alternate among them), its canvas
the replay tool's picture at the alternate's answer and at the score
panel, and Ctrl+Enter back to the text; the three downloads, the course
file the guide's text, the page and the package byte for byte `make web
COURSE=` of that file (browser.web_build's curso-as-plantas-e-a-luz/), the
package under the SCORM run-time with the frames' ids and correct
responses.

    workshop_guide_case.py walk --site DIR --single FILE --guide MARKDOWN
                           --guide-course FILE --guide-forms DIR --frames JSON
                           --quindora QUINDORA --replay REPLAY --picture-check PICTURE_CHECK
                           --work DIR [--runtime DIR] [--browser chromium|firefox] [--shots DIR]

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import argparse
import base64
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scorm_cases  # noqa: E402
from cases import Case  # noqa: E402
from devtools import CTRL, Timeout  # noqa: E402
from guide_course import guide_course  # noqa: E402
from tutor_page import (CaseFailure, Replay, case_arguments, missing, run_case, type_script,  # noqa: E402
                        web_build_checks)
from workshop_cases import (STATE, _DOWNLOADS, _TUTOR_LOG, caret_at, native_problems, open_workshop,  # noqa: E402
                            opening, state, wait_problems)
from workshop_download_cases import _DOWNLOADED, check_same, click_download  # noqa: E402

CHAPTER = "### Na oficina do professor"


class Walk:
    """What the guide's chapter says the teacher types and sees."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if CHAPTER not in text:
            raise CaseFailure(f"{path} has no chapter {CHAPTER!r}")
        chapter = text[text.index(CHAPTER):]
        chapter = chapter[:chapter.index("\n### ", 1)]
        # Its lines joined (a quotation may break across them), less the
        # picture's description, which quotes the page too.
        flat = re.sub(r"\s+", " ", re.sub(r"^!\[.*$", "", chapter, flags=re.M))
        self.course = guide_course(path)
        self.problems = re.findall(r"“(Linha \d+, coluna \d+: [^”]*)”", flat)
        summaries = re.findall(r"“(O curso está certo: [^”]*)”", flat)
        long_titles = re.findall(r"`(Disciplina: [^`]*)`", flat)
        replies = re.search(r"Responda como um aluno[^:]*:(.*?) \d+\. ", flat)
        if len(self.problems) != 2 or len(summaries) != 1 or len(long_titles) != 1 or not replies or \
                "`[]`" not in flat:
            raise CaseFailure(f"the guide's walk no longer quotes two problems {self.problems}, one summary "
                              f"{summaries}, a long title {long_titles}, the empty blank and the replies")
        self.summary = summaries[0]
        self.long_title = long_titles[0]
        self.replies = list(dict.fromkeys(re.findall(r"`([a-z]+)`", replies.group(1))))
        # The two mistakes of the walk, in the guide's own course.
        title = next(line for line in self.course if line.startswith("Disciplina: "))
        first_blank = next(line for line in self.course if "[" in line)
        self.typed = [self.long_title if line == title else
                      re.sub(r"\[[^\]]*\]", "[]", line, count=1) if line == first_blank else line
                      for line in self.course]
        self.sound_title = title[len("Disciplina: "):]
        self.first_word = re.search(r"\[([^\]/=]*)", first_blank).group(1)


def wait_text(c, text, what):
    c.browser.wait_for(f"{STATE}.text === {json.dumps(text)}", what=what)


def at_caret(c, line, column, what):
    got = state(c)
    if got["focus"] != "text" or got["caret"] != caret_at(got["text"], line, column):
        raise CaseFailure(f"{what}: the caret is at {got['caret']} ({got['focus']}), "
                          f"not at line {line}, column {column}")


def write_course(c, walk):
    """Steps 3 to 10: the model, replaced by the course with its two
    mistakes typed key by key; the problems as the guide quotes them; each
    fixed from its button, by mouse and by keyboard."""
    c.browser.evaluate("document.getElementById('template').click(), true")
    c.browser.wait_for(f"{STATE}.text.startsWith('Curso Quindora\\n')", what="the model")
    c.browser.evaluate("document.getElementById('text').focus(), true")
    c.browser.press("a", CTRL)
    # Line by line, each ended with Enter, the last too: so the file the
    # teacher keeps ends as the guide's course does.
    for line in walk.typed:
        c.browser.type_text(line)
        c.browser.press("Enter")
    typed = "\n".join(walk.typed) + "\n"
    wait_text(c, typed, "the course typed over the model")
    want = native_problems(c.args, typed)
    got = wait_problems(c, want, "the two mistakes")
    shown = [p[2] for p in got["problems"]]
    if shown != walk.problems:
        raise CaseFailure(f"the page lists\n  {shown}\nthe guide quotes\n  {walk.problems}")
    # Step 8: a click on the first problem puts the caret on its line.
    c.browser.evaluate("document.querySelector('#problems button').click(), true")
    at_caret(c, *want[0], "the first problem's button")
    c.browser.press("End")
    for _ in walk.long_title[len("Disciplina: "):]:
        c.browser.press("Backspace")
    c.browser.type_text(walk.sound_title)
    wait_problems(c, want[1:], "the title fixed")
    # Step 10, by keyboard: Tab from the text to the problem, Enter.
    c.browser.press("Tab")
    if state(c)["focus"] != f"problem:{want[1][0]}":
        raise CaseFailure(f"Tab from the text went to {state(c)['focus']}, not to the problem")
    c.browser.press("Enter")
    at_caret(c, *want[1], "Enter on the second problem")
    c.browser.press("ArrowRight")
    c.browser.type_text(walk.first_word)
    got = wait_problems(c, [], "the blank fixed")
    course = "\n".join(walk.course) + "\n"
    if got["text"] != course:
        raise CaseFailure(f"the text fixed is {got['text']!r}, not the guide's course")
    try:
        c.browser.wait_for(f"{STATE}.summary === {json.dumps(walk.summary)}", what="the summary the guide quotes")
    except Timeout:
        raise CaseFailure(f"the page's summary is {state(c)['summary']!r}, the guide quotes {walk.summary!r}") from None
    print(f"  {walk.summary}")
    return course


def try_course(c, walk, frames):
    """Steps 12 to 15: the pane started at frame 1, the guide's replies
    typed at each prompt, the alternate's answer and the score panel as the
    replay tool draws them; Ctrl+Enter back to the text."""
    before = c.browser.evaluate("window.__tutor.length")
    c.browser.evaluate("document.getElementById('try-start').click(), true")
    script = opening(1)
    print(f"  first frame: {c.page.wait_shows(c.replay.screen(script), True, 'first frame')}")
    if c.browser.evaluate("document.activeElement.id") != "try-keys":
        raise CaseFailure("the pane started without the keyboard")
    ids = [f for f, _, _ in frames]
    if len(walk.replies) != len(ids):
        raise CaseFailure(f"the guide gives the replies {walk.replies} for the frames {ids}")
    for n, (frame_id, reply) in enumerate(zip(ids, walk.replies)):
        try:
            c.browser.wait_for(f"window.__tutor.slice({before}).filter((d) => d.type === 'asked').length === {n + 1}",
                               what=f"the prompt of frame {frame_id}")
        except Timeout:
            told = c.browser.evaluate(f"window.__tutor.slice({before}).filter((d) => d.type === 'judged')")
            raise CaseFailure(f"frame {frame_id} never came; the tutor judged {told}") from None
        type_script(c.browser, reply + "{Enter}")
        script += reply + "{Enter}"
        if any(reply == alternate for _, _, alternate in frames):
            print(f"  the alternate {reply}: {c.page.wait_shows(c.replay.screen(script), True, 'the alternate')}")
    print(f"  score panel: {c.page.wait_shows(c.replay.screen(script), True, 'score panel')}")
    told = c.browser.evaluate(f"window.__tutor.slice({before}).filter((d) => d.type === 'judged' || "
                              "d.type === 'panel')")
    judged = [(re.sub(r"[^0-9a-z]", "", d["label"]), d["reply"], d["verdict"]) for d in told if d["type"] == "judged"]
    want = [(f, reply, "alternate" if reply == alternate else "right")
            for (f, _, alternate), reply in zip(frames, walk.replies)]
    panels = [(d["framesPassed"], d["wrongReplies"]) for d in told if d["type"] == "panel"]
    if judged != want or panels != [(len(frames), 0)]:
        raise CaseFailure(f"the tutor judged {judged} and showed the panels {panels}, not {want} and one of "
                          f"{len(frames)} frames without a wrong reply")
    c.shot("guide-walk")
    c.browser.press("Enter", CTRL)
    if state(c)["focus"] != "text":
        raise CaseFailure(f"Ctrl+Enter left the focus on {state(c)['focus']}, not on the text")


def download(c, args, course):
    """Step 17: the three downloads, against the course and make web's forms of it."""
    c.browser.evaluate(_DOWNLOADS)
    click_download(c, "download", 1)
    print(f"  {click_download(c, 'download-single', 2)}")
    print(f"  {click_download(c, 'download-package', 3)}")
    made = {d["name"]: base64.b64decode(d["data"]) for d in c.browser.evaluate(_DOWNLOADED, await_promise=True)}
    with open(args.guide_course, encoding="utf-8") as f:
        if f.read() != course:
            raise CaseFailure(f"{args.guide_course}, which make web read, is not the guide's course: "
                              "browser.web_build has not run since the guide changed")
    check_same(made, args, "the guide's walk", course_file=args.guide_course, forms=args.guide_forms)
    return made


def scorm_run(args, made, stem):
    """The downloaded package under the SCORM run-time: the guide's
    replies, each interaction its frame's id and correct responses."""
    package = os.path.join(args.work, f"{stem}-scorm.zip")
    with open(package, "wb") as f:
        f.write(made[f"{stem}-scorm.zip"])
    run = argparse.Namespace(package=package, single=os.path.join(args.guide_forms, "quindora.html"),
                             site=args.site, frames=args.frames, runtime=args.runtime,
                             work=os.path.join(args.work, "platform"))
    os.makedirs(run.work, exist_ok=True)
    platform = scorm_cases.Platform(run, engine=args.browser)
    try:
        learner = platform.visit(cmi=platform.cmi())
        learner.titles(1)
        alternates = {f for f, _, a in platform.frames if a}
        learner.answer(platform.order, alternate=alternates)
        _, cmi = learner.finish(platform)
        scorm_cases.check_judged(learner)
        core = cmi["core"]
        got = (core["lesson_status"], core["score"]["raw"], core["exit"])
        if got != ("passed", "100", ""):
            raise CaseFailure(f"status, score and exit are {got}, not passed, 100, ''")
        expected = [(f, a if f in alternates else answer, True) for f, answer, a in platform.frames]
        scorm_cases.check_interactions(platform, cmi, expected)
        print(f"  the package under the SCORM run-time: {len(expected)} interactions, passed with 100")
    finally:
        problems = platform.close()
    return problems


def walk_case(args):
    if not (args.runtime and os.path.isfile(os.path.join(args.runtime, scorm_cases.RUNTIME_SCRIPT))):
        missing("the npm package scorm-again", "browser.scorm_runtime installs it with npm from the registry")
    walk = Walk(args.guide)
    frames = scorm_cases.read_frames(args.frames)
    c = Case(args, viewport=(1366, 768, 1.0))
    c.browser.add_init_script(_TUTOR_LOG)
    c.page.canvas = "canvas#try-screen"
    c.replay = c.page.replay = Replay(args.replay, os.path.join(args.work, "guide"), course=args.guide_course)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        course = write_course(c, walk)
        try_course(c, walk, frames)
        made = download(c, args, course)
    finally:
        problems = c.close()
    if problems:
        return problems
    return scorm_run(args, made, os.path.basename(args.guide_course)[:-len(".curso")])


CASES = {"walk": walk_case}


def main():
    args = case_arguments(__doc__, CASES, ("--site", "--single", "--guide", "--guide-course", "--guide-forms",
                                           "--frames", "--quindora", "--replay", "--picture-check", "--work"),
                          ("--runtime",))
    web_build_checks(args.browser, [os.path.join(args.site, "oficina.html"),
                                    os.path.join(args.guide_forms, "quindora-scorm.zip")])
    return run_case(args.case, CASES[args.case], args, args.browser)


if __name__ == "__main__":
    sys.exit(main())
