#!/usr/bin/env python3
"""The teacher's workshop (oficina.html) in Chromium or Firefox: a course
typed into it shows its problems at the lines and columns `quindora
--check` gives for the same text (the wording is the checker's, and may
change with the language); a problem's button takes the caret to its line;
fixed, the problems go; the text outlives a reload; the keyboard alone
goes from the text to the problems and back; the download holds the text;
the single file works from file://; served without HTTPS it says it is
not stored offline, and with it, it works offline; axe-core finds nothing, at a laptop's
and a tablet's size. The try pane runs the text in the tutor itself, its
canvas as the replay tool's picture of the same course file: to the score
panel, from a chosen frame, again with an edited text (the same page), not
at all with problems, and from the single file at file://; Ctrl+Enter
takes the keyboard from the pane back to the text.

    workshop_cases.py CASE --site DIR --single FILE --quindora QUINDORA
                      --replay REPLAY --picture-check PICTURE_CHECK --work DIR
                      [--axe DIR] [--browser chromium|firefox] [--shots DIR]

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from axe_cases import axe_source, check_state  # noqa: E402
from cases import EXAMPLE_COURSE, Case  # noqa: E402
from devtools import CTRL, SHIFT, Timeout  # noqa: E402
from tutor_page import Replay, case_arguments, run_case, type_script, CaseFailure, web_build_checks  # noqa: E402

# A course with two problems: a blank without its word (line 5) and an
# alternate that is the answer itself (line 7); then the keys that fix each.
BROKEN = ["Curso Quindora", "", "Disciplina: As plantas e a luz", "",
          "As plantas fazem o alimento com a luz. Esse processo se chama [].", "",
          "Pela raiz, a planta tira do solo a [agua/agua]."]

STATE = """(() => {
  const text = document.getElementById('text');
  return {ready: !document.getElementById('summary').textContent.startsWith('Carregando'),
          summary: document.getElementById('summary').textContent,
          problems: Array.from(document.querySelectorAll('#problems button'),
                               (b) => [Number(b.dataset.line), Number(b.dataset.column), b.textContent]),
          text: text.value, caret: text.selectionStart,
          focus: document.activeElement && (document.activeElement.id ||
                 (document.activeElement.dataset.line ? 'problem:' + document.activeElement.dataset.line : ''))};
})()"""


def state(c):
    return c.browser.evaluate(STATE)


# What the tutor in the try pane said: each of its page events' details.
_TUTOR_LOG = """
window.__tutor = [];
document.addEventListener('quindora', (e) => window.__tutor.push(e.detail));
"""

# The opening the pane types for the teacher, as the replay tool's keys,
# for the frame chosen.
def opening(frame):
    return "{Enter}{Enter}" + str(frame) + "{Enter}"


def set_text(c, text):
    c.browser.evaluate("(() => { const t = document.getElementById('text'); t.value = "
                       f"{json.dumps(text)}; t.dispatchEvent(new Event('input')); return true; }})()")


def example_text():
    with open(EXAMPLE_COURSE, encoding="utf-8") as f:
        return f.read()


def try_case(args):
    """A workshop case whose try pane's canvas is compared with the
    replay tool's pictures of the example course; its tutor's events
    logged."""
    c = Case(args, viewport=(1366, 768, 1.0))
    c.browser.add_init_script(_TUTOR_LOG)
    c.page.canvas = "canvas#try-screen"
    use_replay(c, EXAMPLE_COURSE, "example")
    return c


def use_replay(c, course, name):
    c.replay = c.page.replay = Replay(c.args.replay, os.path.join(c.args.work, name), course=course)


def try_it(c, frame=1, opening_by_hand=False):
    """The frame chosen and the pane's button pressed: the events the
    tutor told before it (where the new run's begin)."""
    return c.browser.evaluate(f"""(() => {{
      document.getElementById('try-frame').value = '{frame}';
      document.getElementById('try-opening').checked = {json.dumps(opening_by_hand)};
      const before = window.__tutor.length;
      document.getElementById('try-start').click();
      return before;
    }})()""")


def pane_shows(c, keys, name):
    """Waits until the pane's canvas shows the replay's picture after KEYS,
    exactly (the pane's canvas is the picture's own size)."""
    found = c.page.wait_shows(c.replay.screen(keys), True, name)
    print(f"  {name}: {found}")


def try_status(c):
    return c.browser.evaluate("(() => { const s = document.getElementById('try-status');"
                              " return {text: s.textContent, role: s.getAttribute('role')}; })()")


def native_problems(args, text):
    """[line, column] of each problem `quindora --check` prints for TEXT."""
    path = os.path.join(args.work, "typed.curso")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    out = subprocess.run([args.quindora, "--check", path], capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8")).stdout
    return [[int(m[1]), int(m[2])] for m in re.finditer(r"^" + re.escape(path) + r":(\d+):(\d+): ", out, re.M)]


def wait_problems(c, want, what):
    """Waits until the page's problems are at WANT's [line, column]s."""
    wanted = json.dumps(json.dumps(want, separators=(",", ":")))
    try:
        c.browser.wait_for(f"(() => {{ const s = {STATE}; return s.ready && JSON.stringify(s.problems.map("
                           f"(p) => [p[0], p[1]])) === {wanted}; }})()", what=what)
    except Timeout:
        raise CaseFailure(f"{what}: the page shows {state(c)}, not problems at {want}") from None
    got = state(c)
    print(f"  {what}: {got['problems'] or got['summary']}")
    return got


def open_workshop(c, url):
    c.browser.navigate(url)
    c.browser.wait_for(f"{STATE}.ready", what="the workshop's checker loaded")


def type_course(c, lines):
    """LINES typed into the emptied text box, key by key."""
    c.browser.evaluate("(() => { const t = document.getElementById('text'); t.value = '';"
                       " t.dispatchEvent(new Event('input')); t.focus(); return true; })()")
    for n, line in enumerate(lines):
        if n:
            c.browser.press("Enter")
        c.browser.type_text(line)


def caret_at(text, line, column):
    rows = text.split("\n")
    return sum(len(r) + 1 for r in rows[:line - 1]) + column - 1


def problems(args):
    """Typed, the course shows the checker's problems at their lines; each
    button puts the caret there; fixed, the list empties and the summary
    counts the frames."""
    c = Case(args, viewport=(1366, 768, 1.0))
    try:
        open_workshop(c, c.server.url("oficina.html"))
        type_course(c, BROKEN)
        want = native_problems(args, "\n".join(BROKEN))
        if len(want) != 2:
            raise CaseFailure(f"quindora --check gives {want} for the broken course, not its two problems")
        got = wait_problems(c, want, "the typed course's problems")
        if got["text"] != "\n".join(BROKEN):
            raise CaseFailure(f"the text box holds {got['text']!r}, not what was typed")
        # The first problem's button: the caret on the empty blank; its word typed there.
        c.browser.evaluate("document.querySelector('#problems button').click(), true")
        got = state(c)
        if got["focus"] != "text" or got["caret"] != caret_at(got["text"], *want[0]):
            raise CaseFailure(f"the first problem's button left the caret at {got['caret']} ({got['focus']}), "
                              f"not at line {want[0][0]}, column {want[0][1]}")
        c.browser.press("ArrowRight")
        c.browser.type_text("fotossintese")
        got = wait_problems(c, want[1:], "the first fixed")
        if "tem 1 problema. Corrija-o;" not in got["summary"]:
            raise CaseFailure(f"one problem left, the summary says {got['summary']!r}")
        c.browser.evaluate("document.querySelector('#problems button').click(), true")
        c.browser.press("End")
        for _ in "/agua].":
            c.browser.press("Backspace")
        c.browser.type_text("].")
        got = wait_problems(c, [], "both fixed")
        if not got["summary"].startswith("O curso está certo") or "2 perguntas principais" not in got["summary"]:
            raise CaseFailure(f"the sound course's summary is {got['summary']!r}")
        fixed = got["text"]
        if native_problems(args, fixed):
            raise CaseFailure(f"quindora --check still finds problems in the fixed text {fixed!r}")
        # A two-blank frame: its follow-up and both blanks counted.
        c.browser.press("Enter")
        c.browser.press("Enter")
        c.browser.type_text("O gas [carbonico] entra e o [oxigenio] sai.")
        c.browser.wait_for(f"{STATE}.summary.includes('1 reforço') && {STATE}.summary.includes('4 lacunas')",
                           what="the summary with a follow-up")
        print(f"  {state(c)['summary']}")
    finally:
        problems_left = c.close()
    return problems_left


def keyboard_walk(args):
    """Tab from the text to the problems, Tab to the next, Enter back to
    the text at that problem's line; Shift+Tab from the first back too."""
    c = Case(args)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        c.browser.evaluate("(() => { const t = document.getElementById('text'); t.value = "
                           f"{json.dumps(chr(10).join(BROKEN))}; t.dispatchEvent(new Event('input')); "
                           "t.focus(); return true; })()")
        want = native_problems(args, "\n".join(BROKEN))
        wait_problems(c, want, "the problems")
        walk = []
        for key, modifiers in (("Tab", 0), ("Tab", 0), ("Enter", 0), ("Tab", 0), ("Tab", SHIFT)):
            c.browser.press(key, modifiers)
            walk.append(state(c)["focus"])
        expected = [f"problem:{want[0][0]}", f"problem:{want[1][0]}", "text", f"problem:{want[0][0]}", "text"]
        print(f"  the focus went {walk}")
        if walk != expected:
            raise CaseFailure(f"the keyboard walk went {walk}, not {expected}")
        got = state(c)
        # Enter on the second problem, then Tab and Shift+Tab: the caret stays where Enter put it.
        if got["caret"] != caret_at(got["text"], *want[1]):
            raise CaseFailure(f"Enter on the second problem left the caret at {got['caret']}")
    finally:
        problems_left = c.close()
    return problems_left


def tab_to(c, target, what):
    """Tab until the focus is on TARGET: the ids (or problems) passed."""
    walk = []
    while not walk or walk[-1] != target:
        if len(walk) > 20:
            raise CaseFailure(f"{what}: Tab went {walk}, never to {target}")
        c.browser.press("Tab")
        walk.append(state(c)["focus"])
    print(f"  {what}: {walk}")
    return walk


PANE = "(() => ({keys: document.getElementById('try-keys').value, told: window.__tutor.length}))()"


def keyboard_walk_try(args):
    """By keyboard alone, from the text: Tab to the pane's button, Enter,
    and the tutor has the keys; Ctrl+Enter back to the text, whose keys the
    tutor no longer gets; a key typed there shows a problem; Tab from the
    text goes to the problem, on through the page to the pane again, where
    keys are the tutor's; Shift+Tab leaves it for the page, Tab comes back,
    Ctrl+Enter goes back to the text with its caret where it was."""
    c = try_case(args)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        set_text(c, example_text())
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the example checked")
        c.browser.evaluate("document.getElementById('text').focus(), true")
        walk = tab_to(c, "try-start", "to the pane's button")
        if walk[-3:] != ["try-frame", "try-opening", "try-start"] or "try-keys" in walk:
            raise CaseFailure(f"Tab went {walk} to the pane's button: not through its frame and choice")
        c.browser.press("Enter")
        pane_shows(c, opening(1), "the pane started by Enter")
        type_script(c.browser, "evapora{Enter}")
        c.browser.wait_for("window.__tutor.some((d) => d.type === 'judged' && d.verdict === 'right')",
                           what="the answer typed in the pane judged")
        c.browser.press("Enter", CTRL)
        got = state(c)
        if got["focus"] != "text":
            raise CaseFailure(f"Ctrl+Enter in the pane put the focus on {got['focus']!r}, not the text")
        pane = c.browser.evaluate(PANE)
        c.browser.type_text("x")
        want = native_problems(args, state(c)["text"])
        if not want:
            raise CaseFailure("the key typed in the text made no problem for the walk to go to")
        got = wait_problems(c, want, "the key typed in the text")
        if c.browser.evaluate(PANE) != pane:
            raise CaseFailure(f"the tutor got the text's key: the pane went from {pane} to {c.browser.evaluate(PANE)}")
        caret = got["caret"]
        walk = tab_to(c, "try-keys", "text to the pane")
        if not walk[0].startswith("problem:") or walk[-2] != "try-start":
            raise CaseFailure(f"Tab went {walk} from the text: not to the problems first, and the pane last")
        c.browser.type_text("a")
        c.browser.wait_for("document.getElementById('try-keys').value === 'a'", what="the pane's key in the tutor's line")
        walk = []
        for key, modifiers in (("Tab", SHIFT), ("Tab", 0), ("Enter", CTRL)):
            c.browser.press(key, modifiers)
            walk.append(state(c)["focus"])
        print(f"  Shift+Tab, Tab, Ctrl+Enter: {walk}")
        if walk != ["try-start", "try-keys", "text"]:
            raise CaseFailure(f"Shift+Tab, Tab and Ctrl+Enter from the pane went {walk}")
        got = state(c)
        if got["caret"] != caret:
            raise CaseFailure(f"back in the text the caret is at {got['caret']}, not at {caret} where it was")
    finally:
        problems_left = c.close()
    return problems_left


# The blobs the page hands the browser to download, and the names it gives them.
_DOWNLOADS = """(() => {
  window.downloads = [];
  const made = URL.createObjectURL;
  const blobs = new Map();
  URL.createObjectURL = (blob) => { const url = made.call(URL, blob); blobs.set(url, blob); return url; };
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) window.downloads.push({name: this.download, blob: blobs.get(this.href)});
  };
  return true;
})()"""


def kept_and_download(args):
    """The typed text is there again after a reload; the download is that
    text, named after the course's title; the single file does the same
    from file://."""
    c = Case(args)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        type_course(c, BROKEN)
        wait_problems(c, native_problems(args, "\n".join(BROKEN)), "typed")
        c.browser.reload()
        c.browser.wait_for(f"{STATE}.ready", what="the workshop again")
        got = state(c)
        if got["text"] != "\n".join(BROKEN):
            raise CaseFailure(f"after the reload the text box holds {got['text']!r}, not the typed text")
        print("  the text kept over a reload")
        c.browser.evaluate(_DOWNLOADS)
        c.browser.evaluate("document.getElementById('download').click(), true")
        c.browser.wait_for("window.downloads.length === 1", what="the download")
        download = c.browser.evaluate("window.downloads[0].blob.text().then((t) => "
                                      "({name: window.downloads[0].name, text: t}))", await_promise=True)
        print(f"  downloaded {download['name']}")
        if download["name"] != "as-plantas-e-a-luz.curso" or download["text"] != "\n".join(BROKEN):
            raise CaseFailure(f"the download is {download!r}, not the text as as-plantas-e-a-luz.curso")
        single = "file://" + os.path.join(os.path.dirname(os.path.abspath(args.single)), "oficina.html")
        open_workshop(c, single)
        c.browser.evaluate("(() => { const t = document.getElementById('text'); t.focus();"
                           " t.setSelectionRange(t.value.length, t.value.length); return true; })()")
        c.browser.press("Enter")
        c.browser.type_text("[")
        c.browser.wait_for(f"{STATE}.problems.length > 0", what="the single file's checker")
        c.browser.reload()
        c.browser.wait_for(f"{STATE}.ready", what="the single file again")
        if not state(c)["text"].endswith("\n["):
            raise CaseFailure("the single file did not keep its text over a reload")
        print("  the single file from file:// checks and keeps its text")
    finally:
        problems_left = c.close()
    return problems_left


def offline_and_insecure(args):
    """Served over plain HTTP from another machine (a school's server by
    name, here mapped to this one), the workshop checks all the same and
    says that it is not stored for use offline; from this machine, once
    loaded, it opens, checks and tries a course with its server gone and
    the browser offline (Chromium: BiDi has no network emulation)."""
    c = Case(args, chromium_args=("--host-resolver-rules=MAP escola.test 127.0.0.1",))
    c.browser.add_init_script(_TUTOR_LOG)
    c.page.canvas = "canvas#try-screen"
    use_replay(c, EXAMPLE_COURSE, "example")
    try:
        url = c.server.url("oficina.html").replace("127.0.0.1", "escola.test")
        c.origin = (c.origin, url.rsplit("/", 1)[0])
        open_workshop(c, url)
        note = c.browser.evaluate("({shown: !document.getElementById('insecure').hidden, secure: isSecureContext,"
                                  " problems: document.querySelectorAll('#problems button').length})")
        print(f"  over HTTP from escola.test: {note}")
        if note["secure"] or not note["shown"]:
            raise CaseFailure(f"no note that the workshop is not stored offline without HTTPS: {note}")
        open_workshop(c, c.server.url("oficina.html"))
        if not c.browser.evaluate("document.getElementById('insecure').hidden"):
            raise CaseFailure("the HTTPS note shows for the workshop served from this machine")
        c.browser.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        c.browser.wait_for("navigator.serviceWorker.controller !== null", what="the service worker in control")
        # The workshop's files are stored once it is opened, not with the course's.
        c.browser.wait_for("(Promise.all(['oficina.html', 'oficina.js', 'oficina.css'].map((f) => caches.match(f, "
                           "{ignoreSearch: true}))).then((found) => { window.__workshopStored = found.every(Boolean); }),"
                           " window.__workshopStored === true)", what="the workshop stored for use offline")
        type_course(c, BROKEN)
        want = native_problems(args, "\n".join(BROKEN))
        wait_problems(c, want, "typed online")
        c.server.stop()
        c.browser.set_offline(True)
        c.browser.reload()
        c.browser.wait_for(f"{STATE}.ready", what="the workshop offline")
        wait_problems(c, want, "offline, the kept text checked")
        set_text(c, example_text())
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the example checked offline")
        try_it(c, 2)
        pane_shows(c, opening(2), "offline, the try pane")
    finally:
        problems_left = c.close()
    return problems_left


def accessibility(args):
    """axe-core on the workshop with problems shown and the try pane
    running, at 1366x768 and on a tablet upright; at both the page is no
    wider than the screen and the text box, the problems and the pane are
    as wide as it lets them."""
    source = axe_source(args.axe)
    c = try_case(args)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        # The pane running the example, at its first frame.
        set_text(c, example_text())
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the example checked")
        try_it(c)
        pane_shows(c, opening(1), "the pane at the first frame")
        set_text(c, "\n".join(BROKEN))
        wait_problems(c, native_problems(args, "\n".join(BROKEN)), "the problems")
        for name, size in (("laptop", (1366, 768)), ("tablet", (768, 1024))):
            c.set_viewport(*size, 1.0)
            c.browser.wait_for(f"innerWidth === {size[0]}", what=f"the {name}'s width")
            fits = c.browser.evaluate("""(() => {
              const inView = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                       return r.width > 100 && r.height > 50 && r.left >= 0 && r.right <= innerWidth; };
              return {wide: document.documentElement.scrollWidth <= innerWidth,
                      text: inView('editor'), problems: inView('problems'), pane: inView('try-box')};
            })()""")
            if not all(fits.values()):
                raise CaseFailure(f"at {size}: {fits}")
            check_state(c, source, f"workshop-{name}")
    finally:
        problems_left = c.close()
    return problems_left


def try_pane(args):
    """The example course tried in the pane: the tutor opens it at the
    first frame (the pane typing the opening), takes an answer and "A",
    and shows its score panel as the replay tool does; the focus stays in
    the pane all the while. Ended, the pane gives the focus to its button."""
    c = try_case(args)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        set_text(c, example_text())
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the example checked")
        try_it(c)
        script = opening(1)
        pane_shows(c, script, "first frame")
        focus = c.browser.evaluate("document.activeElement.id")
        if focus != "try-keys":
            raise CaseFailure(f"the focus is on {focus!r} once the pane has started, not in the pane")
        for name, keys in (("first answered", "evapora{Enter}"), ("score panel", "A{Enter}")):
            type_script(c.browser, keys)
            script += keys
            pane_shows(c, script, name)
        told = c.browser.evaluate("window.__tutor.filter((d) => d.type === 'panel' || d.type === 'judged')")
        if [d["type"] for d in told] != ["judged", "panel"] or told[0]["verdict"] != "right":
            raise CaseFailure(f"the tutor told {told}, not one right reply and its score panel")
        status = try_status(c)["text"]
        if not status.startswith("O curso terminou"):
            raise CaseFailure(f"at the score panel the pane still says {status!r}")
        c.shot("try-pane")
        # "A" on the panel ends the run: the keyboard goes on from the pane's button.
        c.browser.press("A")
        c.browser.wait_for("window.__tutor.some((d) => d.type === 'ended')", what="the run ended")
        ended = c.browser.evaluate("({focus: document.activeElement.id, status: document.getElementById('try-status')"
                                   ".textContent, tab: document.getElementById('try-keys').tabIndex})")
        print(f"  ended: {ended}")
        if ended["focus"] != "try-start" or "terminou" not in ended["status"] or ended["tab"] != -1:
            raise CaseFailure(f"after the run's end the pane shows {ended}")
    finally:
        problems_left = c.close()
    return problems_left


def try_restarts(args):
    """The pane's button again, on the same page: a chosen frame starts
    there; an edited text runs as edited; the opening left to the teacher
    waits at the credits for their keys; a frame beyond the course's and
    a course with problems start nothing, the page saying why; the single
    file at file:// tries its text too."""
    c = try_case(args)
    try:
        open_workshop(c, c.server.url("oficina.html"))
        c.browser.evaluate("window.__samePage = true")
        text = example_text()
        set_text(c, text)
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the example checked")
        try_it(c, 3)
        pane_shows(c, opening(3), "started at frame 3")
        edited = text.replace("O calor do Sol aquece", "O calor forte do Sol aquece")
        path = os.path.join(args.work, "editado.curso")
        with open(path, "w", encoding="utf-8") as f:
            f.write(edited)
        set_text(c, edited)
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the edited text checked")
        use_replay(c, path, "edited")
        try_it(c, 1)
        pane_shows(c, opening(1), "the edited text")
        # The opening by hand: the credits wait for the teacher's own keys.
        try_it(c, 1, opening_by_hand=True)
        found = c.page.wait_shows(c.replay.screen(""), False, "credits by hand")
        print(f"  the credits, the opening left to the teacher: {found}")
        type_script(c.browser, "x{Enter}4{Enter}")
        pane_shows(c, "x{Enter}4{Enter}", "frame 4 by hand")
        frames = c.browser.evaluate("Number(document.getElementById('try-frame').max)")
        # The last run's picture stays as it was for a frame out of range,
        # and greys, said to be the old one, for a text that cannot start.
        broken = "\n".join(BROKEN)
        for name, content, frame, wanted, old in (
                ("a frame beyond the course's", edited, frames + 1, f"de 1 a {frames}", False),
                ("a course with problems", broken, 1, "2 problemas e não pode começar: corrija-os", True),
                ("a course with one problem", broken.replace("[agua/agua]", "[agua]"), 1,
                 "1 problema e não pode começar: corrija-o", True)):
            set_text(c, content)
            c.browser.wait_for(f"{STATE}.text === {json.dumps(content)}", what=name)
            before = try_it(c, frame)
            told = c.browser.evaluate(f"window.__tutor.slice({before})")
            status = try_status(c)
            greyed = c.browser.evaluate("document.getElementById('try-box').classList.contains('old')")
            print(f"  {name}: {status['text']!r}")
            if told or status["role"] != "alert" or wanted not in status["text"] or greyed != old or \
                    old != ("de antes" in status["text"]):
                raise CaseFailure(f"{name}: the pane says {status}, its picture greyed {greyed}, "
                                  f"and the tutor told {told}")
        if not c.browser.evaluate("window.__samePage === true"):
            raise CaseFailure("the page was loaded again between the runs")
        single = "file://" + os.path.join(os.path.dirname(os.path.abspath(args.single)), "oficina.html")
        open_workshop(c, single)
        set_text(c, text)
        c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what="the single file's check")
        use_replay(c, EXAMPLE_COURSE, "example")
        try_it(c, 2)
        pane_shows(c, opening(2), "the single file's pane")
    finally:
        problems_left = c.close()
    return problems_left


# The text box's geometry: the gutter before the first letter, the room
# under the last line, how far the numbers and the text scroll.
_BOX = """(() => {
  const t = document.getElementById('text');
  const n = document.getElementById('numbers');
  const style = getComputedStyle(t);
  const lines = t.value.split('\\n').length;
  return {left: parseFloat(style.paddingLeft), scrollLeft: t.scrollLeft,
          below: t.scrollHeight - parseFloat(style.paddingTop) - lines * parseFloat(style.lineHeight),
          textTop: t.scrollTop, numbersTop: n.scrollTop, focus: document.activeElement.id,
          told: document.getElementById('replaced').hidden ? null : document.getElementById('replaced-text').textContent,
          undo: !document.getElementById('replaced').hidden && !document.getElementById('undo').hidden};
})()"""


def box(c):
    return c.browser.evaluate(_BOX)


def text_box(args):
    """The text box: a gutter before the first column and a line's room
    under the last, the numbers scrolled as far as the text at its end; a
    long line edited scrolls sideways, and leaving the box brings its
    lines' starts back. "Desfazer" undoes each whole-text change in turn,
    the clearing too; a button whose text is there already says so."""
    c = Case(args, viewport=(1366, 768, 1.0))
    try:
        open_workshop(c, c.server.url("oficina.html"))
        c.browser.evaluate("document.getElementById('shipped').click(), true")
        c.browser.evaluate("(() => { const t = document.getElementById('text'); t.scrollTop = 1e6; return true; })()")
        c.browser.wait_for("document.getElementById('numbers').scrollTop > 0", what="the numbers at the end")
        got = box(c)
        print(f"  at the end of the shipped course: {got}")
        if got["left"] < 10 or got["below"] < 16 or got["numbersTop"] != got["textTop"]:
            raise CaseFailure(f"the text box's gutter, room below or numbers are off: {got}")
        type_course(c, BROKEN)
        c.browser.type_text(" E a folha, onde a luz chega, guarda o amido que a planta fez com a luz do dia.")
        try:
            # Firefox scrolls there smoothly, on after the keys.
            c.browser.wait_for("(() => { const t = document.getElementById('text');"
                               " return t.scrollLeft > 0 && t.scrollLeft >= t.scrollWidth - t.clientWidth - 1; })()",
                               what="the long line's end in view")
        except Timeout:
            raise CaseFailure(f"the long line typed is not in view: {box(c)}") from None
        c.browser.press("Tab")
        if c.engine == "firefox":
            # Headless, with no window focused, Firefox moves the focus without its events.
            print("  the sideways scroll on leaving the box: not seen here (Firefox fires no blur)")
        else:
            try:
                c.browser.wait_for("document.activeElement.id !== 'text' && "
                                   "document.getElementById('text').scrollLeft === 0", what="the box left")
            except Timeout:
                raise CaseFailure(f"the box left keeps its sideways scroll: {box(c)}") from None
        typed = state(c)["text"]
        # Each change undone in turn, the last first; the empty text is not one of them.
        for button in ("clear", "shipped", "template", "example"):
            c.browser.evaluate(f"document.getElementById('{button}').click(), true")
        for name, back in (("the model", "Curso Quindora\n\nDisciplina: O título do curso\n"), ("the shipped course", "Curso Quindora\n\n# O curso que vem"),
                           ("the typed text", typed),
                           ("the model the page opened with", "Curso Quindora\n\nDisciplina: O título do curso\n")):
            c.browser.evaluate("document.getElementById('undo').click(), true")
            text = state(c)["text"]
            if not text.startswith(back) or (name == "the typed text" and text != typed):
                raise CaseFailure(f"Desfazer did not go back to {name}: {text[:60]!r}")
        got = box(c)
        print(f"  undone four times: {got['told']!r}, Desfazer {'shown' if got['undo'] else 'gone'}")
        if got["undo"] or got["told"] is not None:
            raise CaseFailure(f"nothing left to undo, the page still offers it: {got}")
        # Back at the model the page opened with: the model, and then the
        # example, asked for again change nothing, and say so.
        for button, told, undo in (("template", "O modelo já está na caixa.", False),
                                   ("example", "O texto anterior foi trocado pelo exemplo do ciclo da água.", True),
                                   ("example", "O exemplo do ciclo da água já está na caixa.", True)):
            c.browser.evaluate(f"document.getElementById('{button}').click(), true")
            got = box(c)
            if got["told"] != told or got["undo"] != undo:
                raise CaseFailure(f"#{button}: the page says {got['told']!r}, Desfazer {got['undo']}, not {told!r}")
        print(f"  the example asked for twice: {got['told']!r}")
        c.browser.evaluate("document.getElementById('undo').click(), true")
        if not state(c)["text"].startswith("Curso Quindora\n\nDisciplina: O título do curso\n"):
            raise CaseFailure("the example asked for again, Desfazer no longer goes back to the model before it")
    finally:
        problems_left = c.close()
    return problems_left


CASES = {"problems": problems, "keyboard_walk": keyboard_walk, "kept_and_download": kept_and_download,
         "offline_and_insecure": offline_and_insecure, "accessibility": accessibility, "try_pane": try_pane,
         "try_restarts": try_restarts, "keyboard_walk_try": keyboard_walk_try, "text_box": text_box}


def main():
    args = case_arguments(__doc__, CASES, ("--site", "--single", "--quindora", "--replay", "--picture-check", "--work"),
                          ("--axe",))
    web_build_checks(args.browser, [os.path.join(args.site, "oficina.html"),
                                    os.path.join(os.path.dirname(args.single), "oficina.html")])
    if args.case == "accessibility" and not (args.axe and os.path.isfile(os.path.join(args.axe, "axe.min.js"))):
        print(f"FAIL: {args.axe} holds no axe.min.js: browser.axe_runtime did not install it")
        return 1
    return run_case(args.case, CASES[args.case], args, args.browser)


if __name__ == "__main__":
    sys.exit(main())
