#!/usr/bin/env python3
"""The browser's console at load, in Chromium (the DevTools protocol's
console calls, log entries and exceptions, enabled before the page is
opened) and Firefox (WebDriver BiDi's log entries, subscribed to before):
the site, the single file from file://, the teacher's workshop (the site's
page and its single file from file://) and the SCORM package's page in
the tests' player, each until the program waits at the credits and, after
the first key (which starts the sound), at the ENTER prompt (the workshop
until its first check is shown), and the site's worker is active. Any
message of level warning or error fails the case (as any message fails
every case), and each is printed. Firefox's BiDi carries the page's
console calls and its errors, not the engine's own warnings.

    console_cases.py quiet_at_load --site DIR --single FILE --workshop FILE
                     --package ZIP --frames FRAMES --runtime DIR
                     --replay REPLAY --picture-check PICTURE_CHECK --work DIR
                     [--browser chromium|firefox]

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import Case  # noqa: E402
from scorm_cases import _RECORDER, RUNTIME_SCRIPT, Platform  # noqa: E402
from tutor_page import BOTH, case_arguments, missing, run_case, runs_in, type_script, web_build_checks  # noqa: E402

# A console line of a warning or an error, as devtools.py and bidi.py
# write them: console.warn/console.error/console.assert, an exception, a
# log entry of level warning or error (Chromium's deprecations, policy
# violations, failed loads are such entries). Firefox's BiDi gives a
# script's warnings as console.warn too.
_LOUD = re.compile(r"^(console\.(warn|warning|error|assert)|exception|log (warning|error))\b")

# Until the program waits for a key at the credits, and after the first key
# at the ENTER prompt.
_AT_CREDITS = "window.__quindora && __quindora.phase === 'credits' && __quindora.waitsForInput"
_AT_ENTER = "__quindora.phase === 'enter' && __quindora.waitsForInput"
# The site's worker active (what registering it says is said by then).
_WORKER_READY = "'serviceWorker' in navigator ? navigator.serviceWorker.ready.then(() => true) : true"
# Until the workshop shows its first check of the text.
_WORKSHOP_CHECKED = ("(() => { const s = document.getElementById('summary');"
                     " return !!s && s.textContent !== '' && !s.textContent.startsWith('Carregando'); })()")


def loud(lines):
    return [line for line in lines if _LOUD.match(line)]


def quiet_at_load(args):
    """Each page to the program's first wait: nothing of level warning or
    error on the console."""
    problems = []
    pages = [
        ("the site", lambda c: c.server.url("index.html"), _AT_CREDITS, True),
        ("the single file", lambda c: "file://" + os.path.abspath(args.single), _AT_CREDITS, False),
        ("the workshop", lambda c: c.server.url("oficina.html"), _WORKSHOP_CHECKED, True),
        ("the workshop's single file", lambda c: "file://" + os.path.abspath(args.workshop), _WORKSHOP_CHECKED, False),
    ]
    for name, address, condition, served in pages:
        c = Case(args)
        if not served:
            c.origin = None
        try:
            c.browser.add_init_script(_RECORDER)
            c.browser.navigate(address(c))
            c.browser.wait_for(condition, what=f"{name} at its first wait")
            if condition == _AT_CREDITS:
                # The first key, which starts the sound, as browsers allow.
                type_script(c.browser, "x")
                c.browser.wait_for(_AT_ENTER, what=f"{name} at the ENTER prompt")
            if served:
                c.browser.evaluate(_WORKER_READY, await_promise=True)
            seen = list(c.browser.console)
            print(f"  {name}: {len(seen)} console lines, {len(loud(seen))} of them warnings or errors")
            for line in seen:
                print(f"    {line}")
        finally:
            problems += [f"{name}: {p}" for p in c.close()]

    platform = Platform(args, engine=args.browser)
    try:
        learner = platform.visit(cmi=platform.cmi())
        learner.at("credits")
        type_script(platform.browser, "x")
        learner.at("enter")
        seen = list(platform.browser.console)
        print(f"  the package in the player: {len(seen)} console lines, {len(loud(seen))} of them warnings or errors")
        for line in seen:
            print(f"    {line}")
    finally:
        problems += [f"the package in the player: {p}" for p in platform.close()]
    return problems


CASES = {"quiet_at_load": (quiet_at_load, BOTH)}


def main():
    args = case_arguments(__doc__, CASES, optional=("--workshop", "--package", "--frames", "--runtime"))
    case, engines = CASES[args.case]
    if not runs_in(args, engines):
        return 1
    web_build_checks(args.browser, [os.path.join(args.site, "index.html"), os.path.join(args.site, "oficina.html"),
                                    args.single, args.workshop, args.package])
    if not os.path.isfile(os.path.join(args.runtime, RUNTIME_SCRIPT)):
        missing("the npm package scorm-again", "browser.scorm_runtime installs it with npm from the registry")
    return run_case(args.case, case, args, args.browser)


if __name__ == "__main__":
    sys.exit(main())
