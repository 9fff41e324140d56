#!/usr/bin/env python3
"""The page as an accessibility checker sees it: axe-core (the npm package,
pinned by axe_runtime/package-lock.json) run on the page at the credits,
at a frame, at the score panel and on the ended page, in Chromium or
Firefox. Nothing may be reported: no violation, and nothing left for a
person to review.

    axe_cases.py accessibility --site DIR --single FILE --axe DIR
                 --replay REPLAY --picture-check PICTURE_CHECK --work DIR
                 [--browser chromium|firefox] [--shots DIR]

--axe is the folder of the installed package (node_modules/axe-core).
Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import BOTH, TO_FIRST_FRAME, Case  # noqa: E402
from tutor_page import BOTH, case_arguments, run_case, runs_in, CaseFailure, web_build_checks  # noqa: E402

# axe's findings of one run, each with the elements it names; the page's
# own elements only (the checker's are not in the document).
_RUN = """axe.run(document, {resultTypes: ['violations', 'incomplete']}).then((r) =>
  ['violations', 'incomplete'].flatMap((kind) => r[kind].map((f) => ({
    kind, id: f.id, impact: f.impact, help: f.help,
    nodes: f.nodes.map((n) => n.target.join(' '))}))))"""


def axe_source(folder):
    with open(os.path.join(folder, "axe.min.js"), encoding="utf-8") as f:
        return f.read()


def check_state(c, source, name):
    """axe on the page as it is: a failure naming each finding."""
    # The protocol's evaluation is the test's own script, which the page's
    # content security policy does not govern.
    if not c.browser.evaluate("typeof axe !== 'undefined'"):
        c.browser.evaluate(source + "\n;true")
    findings = c.browser.evaluate(_RUN, await_promise=True)
    c.shot(f"axe-{name}")
    if findings:
        raise CaseFailure(f"{name}: axe-core reports\n" + "\n".join(
            f"  {f['kind']} {f['id']} ({f['impact']}): {f['help']}: {json.dumps(f['nodes'])}" for f in findings))
    print(f"  {name}: nothing reported")


def accessibility(args):
    """The four states a learner meets, each checked where the tutor waits."""
    source = axe_source(args.axe)
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        check_state(c, source, "credits")
        script = c.steps(TO_FIRST_FRAME)
        check_state(c, source, "frame")
        script = c.steps([("panel_asked_for", "A"), ("score_panel", "{Enter}")], start=script)
        check_state(c, source, "score_panel")
        c.steps([("left", "A")], start=script)
        c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended")
        check_state(c, source, "ended_page")
    finally:
        problems = c.close()
    return problems


CASES = {"accessibility": accessibility}


def main():
    args = case_arguments(__doc__, CASES, ("--site", "--single", "--axe", "--replay", "--picture-check", "--work"))
    web_build_checks(args.browser, [os.path.join(args.site, "index.html")])
    if not os.path.isfile(os.path.join(args.axe, "axe.min.js")):
        print(f"FAIL: {args.axe} holds no axe.min.js: browser.axe_runtime did not install it")
        return 1
    return run_case(args.case, CASES[args.case], args, args.browser)


if __name__ == "__main__":
    sys.exit(main())
