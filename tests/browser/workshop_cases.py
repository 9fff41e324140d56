#!/usr/bin/env python3
"""The teacher's workshop (oficina.html) in Chromium or Firefox: a course
typed into it shows its problems at the lines and columns `quindora
--check` gives for the same text (the wording is the checker's, and may
change with the language); a problem's button takes the caret to its line;
fixed, the problems go; the text outlives a reload; the keyboard alone
goes from the text to the problems and back; the download holds the text;
the single file works from file://; served without HTTPS it says it is
not stored offline, and with it, it works offline; axe-core finds nothing, at a laptop's
and a tablet's size.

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
from cases import BOTH, Case  # noqa: E402
from devtools import SHIFT, Timeout  # noqa: E402
from tutor_page import BOTH, case_arguments, run_case, runs_in, CaseFailure, web_build_checks  # noqa: E402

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
    loaded, it opens and checks with its server gone and the browser
    offline (Chromium: BiDi has no network emulation)."""
    c = Case(args, chromium_args=("--host-resolver-rules=MAP escola.test 127.0.0.1",))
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
    finally:
        problems_left = c.close()
    return problems_left


def accessibility(args):
    """axe-core on the workshop with problems shown, at 1366x768 and on a
    tablet upright; at both the page is no wider than the screen and the
    text box and the problems are in view."""
    source = axe_source(args.axe)
    c = Case(args, viewport=(1366, 768, 1.0))
    try:
        open_workshop(c, c.server.url("oficina.html"))
        c.browser.evaluate("(() => { const t = document.getElementById('text'); t.value = "
                           f"{json.dumps(chr(10).join(BROKEN))}; t.dispatchEvent(new Event('input')); return true; }})()")
        wait_problems(c, native_problems(args, "\n".join(BROKEN)), "the problems")
        for name, size in (("laptop", (1366, 768)), ("tablet", (768, 1024))):
            c.set_viewport(*size, 1.0)
            c.browser.wait_for(f"innerWidth === {size[0]}", what=f"the {name}'s width")
            fits = c.browser.evaluate("""(() => {
              const inView = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                                       return r.width > 100 && r.height > 50 && r.left >= 0 && r.right <= innerWidth; };
              return {wide: document.documentElement.scrollWidth <= innerWidth,
                      text: inView('editor'), problems: inView('problems')};
            })()""")
            if not all(fits.values()):
                raise CaseFailure(f"at {size}: {fits}")
            check_state(c, source, f"workshop-{name}")
    finally:
        problems_left = c.close()
    return problems_left


CASES = {"problems": problems, "keyboard_walk": keyboard_walk, "kept_and_download": kept_and_download,
         "offline_and_insecure": offline_and_insecure, "accessibility": accessibility}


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
