#!/usr/bin/env python3
"""The tests' WebDriver BiDi client (bidi.py) on the page under fixture/, in
Firefox, without the tutor:

    bidi_client_test.py --work DIR

Each check prints a line; the first that fails ends the test (status 1);
77 when Firefox is missing outside CI.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bidi  # noqa: E402
import devtools  # noqa: E402
from devtools import CTRL  # noqa: E402
from tutor_page import check, foreign_requests  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")


# (a BiDi RemoteValue, its Python value).
REMOTE_VALUES = [
    ({"type": "undefined"}, None),
    ({"type": "number", "value": 42}, 42),
    ({"type": "number", "value": "-0"}, -0.0),
    ({"type": "string", "value": "ação"}, "ação"),
    ({"type": "array", "value": [{"type": "boolean", "value": True}, {"type": "null"}]}, [True, None]),
    ({"type": "object", "value": [["a", {"type": "number", "value": 1}],
                                  ["b", {"type": "array", "value": []}]]}, {"a": 1, "b": []}),
    ({"type": "node", "sharedId": "x"}, "node"),
]

# (key and modifiers pressed, the fixture's log of it) as Firefox gives them
# (the fixture keeps Enter from the field, and so its keypress).
KEY_TABLE = [
    (("a", 0), ["keydown a KeyA 65", "keypress a KeyA 97", "input insertText a", "keyup a KeyA 65"]),
    (("Enter", 0), ["keydown Enter Enter 13", "keyup Enter Enter 13"]),
    (("c", CTRL), ["keydown Control ControlLeft 17 C", "keydown c KeyC 67 C", "keyup c KeyC 67 C",
                   "keyup Control ControlLeft 17"]),
]


def offline_checks():
    for value, want in REMOTE_VALUES:
        got = bidi.remote_value(value)
        check(got == want and type(got) is type(want), f"the remote value {value['type']} as Python", got)
    payload = os.urandom(10000)
    mask = b"\x01\x02\x03\x04"
    check(bidi._mask(payload, mask) == bytes(b ^ mask[i % 4] for i, b in enumerate(payload)),
          "a long message masked as a short one is")


def browser_checks(server, args):
    with bidi.Browser() as browser:
        check(browser.version["product"].startswith("firefox/"), "Firefox answers over BiDi", browser.version)
        browser.set_viewport(320, 240, 1)
        browser.navigate(server.url("index.html"))
        check(browser.wait_for("document.body.dataset.program") == "running", "the page loaded and ran")
        check(browser.evaluate("6 * 7") == 42, "evaluate returns a value")
        check(browser.evaluate("Promise.resolve({a: [1, 'b']})", await_promise=True) == {"a": [1, "b"]},
              "evaluate awaits a promise")
        try:
            browser.evaluate("no_such_name")
            check(False, "a throwing expression raises ProtocolError")
        except devtools.ProtocolError:
            check(True, "a throwing expression raises ProtocolError")
        started = time.monotonic()
        try:
            browser.wait_for("false", timeout=0.5)
            check(False, "wait_for gives up at its deadline")
        except devtools.Timeout:
            check(time.monotonic() - started < 5, "wait_for gives up at its deadline")

        for (key, modifiers), want in KEY_TABLE:
            browser.evaluate("keyLog.length = 0")
            browser.press(key, modifiers)
            got = browser.evaluate("keyLog")
            check(got == want, f"{key} with modifiers {modifiers} as Firefox gives it", got)
        browser.evaluate("keyLog.length = 0; typed = ''")
        browser.insert_text("ação")
        got = browser.evaluate("typed")
        check(got == "ação", "text a US keyboard lacks arrives as typed text", got)

        w, h, rgba = browser.canvas_rgba()
        pattern = all(rgba[4 * (y * w + x):4 * (y * w + x) + 3] == bytes([x & 255, y & 255, ((y >> 8) << 4) | (x >> 8)])
                      for x, y in ((0, 0), (319, 239), (256, 1), (100, 200)))
        check((w, h) == (320, 240) and pattern, "the canvas's pixels read back", (w, h))

        browser.evaluate("window.__pointers = []; addEventListener('pointerup', (e) => "
                         "__pointers.push([e.pointerType, e.clientX, e.clientY]))")
        browser.tap(30, 40)
        browser.click(50, 60)
        got = browser.evaluate("__pointers")
        check(got == [["touch", 30, 40], ["mouse", 50, 60]], "a tap is a touch, a click the mouse's", got)

        mark = browser.mark()
        browser.evaluate("console.log('one', 2); setTimeout(() => { throw new Error('thrown late'); }, 0)")
        browser.wait_event("log.entryAdded", lambda p: p.get("type") == "javascript", after=mark)
        console = list(browser.console)
        check(any("console.log: one 2" in m for m in console) and any("thrown late" in m for m in console),
              "console messages and exceptions are kept", console)

        mark = browser.mark()
        browser.evaluate("fetch('http://127.0.0.2:64999/elsewhere').catch(() => 0)", await_promise=True)
        browser.wait_event("network.beforeRequestSent", lambda p: "127.0.0.2" in p["request"]["url"], after=mark)
        foreign = foreign_requests(browser.requests, server.origin)
        check(foreign == ["http://127.0.0.2:64999/elsewhere"], "a request to another origin is seen", foreign)

        mark = browser.mark()
        browser.evaluate("location.reload()")
        browser.wait_loaded(mark)
        check(browser.wait_for("document.body.dataset.program") == "running", "a load the page made is seen")

        browser.set_viewport(200, 100, 1.5)
        browser.navigate(server.url("index.html"))
        size = browser.wait_for("window.drawnSize")
        check(size == "300x150" and browser.canvas_rgba()[:2] == (300, 150), "device pixels at 1.5", size)
        shot = os.path.join(args.work, "shot.png")
        browser.screenshot(shot)
        with open(shot, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "a screenshot is a PNG")
        pid, profile = browser.pid, browser.profile
    check(browser.exit_status == 0, "browser.close ends the browser", browser.exit_status)
    try:
        os.kill(pid, 0)
        gone = False
    except ProcessLookupError:
        gone = True
    check(gone and not os.path.exists(profile), "the process is gone and its profile removed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    offline_checks()
    if not os.access(bidi.FIREFOX, os.X_OK):
        if os.environ.get("CI") == "true":
            print("FAIL: Firefox is missing: install the Debian package firefox-esr")
            return 1
        print("SKIP: Firefox is missing (Debian package firefox-esr)")
        return 77
    os.makedirs(args.work, exist_ok=True)
    try:
        with devtools.StaticServer(FIXTURE) as server:
            browser_checks(server, args)
    except (AssertionError, devtools.Timeout, devtools.ProtocolError, devtools.BrowserGone) as error:
        print(f"FAIL: {error}")
        return 1
    print("the BiDi client's pieces all work")
    return 0


if __name__ == "__main__":
    sys.exit(main())
