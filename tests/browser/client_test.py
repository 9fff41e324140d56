#!/usr/bin/env python3
"""The browser tests' own clients, devtools.py (Chromium) and bidi.py
(Firefox), and the page helpers (tutor_page.py), on the page under
fixture/, without the tutor:

    client_test.py --browser chromium|firefox --replay REPLAY
                   --picture-check PICTURE_CHECK --work DIR

Each check prints a line; the first that fails ends the test (status 1);
77 when the browser is missing outside CI.
"""

import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bidi  # noqa: E402
import devtools  # noqa: E402
from devtools import ALT, CTRL  # noqa: E402
from tutor_page import check, missing, CaseFailure, Replay, TutorPage, foreign_requests, read_png  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")
ENGINES = {"chromium": (devtools.CHROMIUM, "chromium"), "firefox": (bidi.FIREFOX, "firefox-esr")}

# (what is pressed, the fixture's log of it in Chromium, in Firefox when
# not the same): keydown, keypress for the keys that type, input, keyup,
# as a real keyboard gives them. Firefox types a capital with no Shift
# around it; the fixture keeps Enter from the field, and so its keypress.
KEY_TABLE = [
    (("a", 0), ["keydown a KeyA 65", "keypress a KeyA 97", "input insertText a", "keyup a KeyA 65"]),
    (("A", 0), ["keydown Shift ShiftLeft 16 S", "keydown A KeyA 65 S", "keypress A KeyA 65 S",
                "input insertText A", "keyup A KeyA 65 S", "keyup Shift ShiftLeft 16"],
     ["keydown A KeyA 65", "keypress A KeyA 65", "input insertText A", "keyup A KeyA 65"]),
    (("7", 0), ["keydown 7 Digit7 55", "keypress 7 Digit7 55", "input insertText 7", "keyup 7 Digit7 55"]),
    (("Enter", 0), ["keydown Enter Enter 13", "keyup Enter Enter 13"]),
    (("Escape", 0), ["keydown Escape Escape 27", "keyup Escape Escape 27"]),
    (("ArrowLeft", 0), ["keydown ArrowLeft ArrowLeft 37", "keyup ArrowLeft ArrowLeft 37"]),
    (("F10", 0), ["keydown F10 F10 121", "keyup F10 F10 121"]),
    (("Pause", CTRL), ["keydown Control ControlLeft 17 C", "keydown Pause Pause 19 C", "keyup Pause Pause 19 C",
                       "keyup Control ControlLeft 17"]),
    (("c", CTRL), ["keydown Control ControlLeft 17 C", "keydown c KeyC 67 C", "keyup c KeyC 67 C",
                   "keyup Control ControlLeft 17"]),
    (("Enter", ALT), ["keydown Alt AltLeft 18 A", "keydown Enter Enter 13 A", "keyup Enter Enter 13 A",
                      "keyup Alt AltLeft 18"]),
]

# The events that say a script threw and that a request went out.
THROWN = {"chromium": ("Runtime.exceptionThrown", None),
          "firefox": ("log.entryAdded", lambda p: p.get("type") == "javascript")}
REQUEST = {"chromium": "Network.requestWillBeSent", "firefox": "network.beforeRequestSent"}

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


def bidi_offline_checks():
    """What bidi.py does without a browser: BiDi values as Python, long
    WebSocket messages masked."""
    for value, want in REMOTE_VALUES:
        got = bidi.remote_value(value)
        check(got == want and type(got) is type(want), f"the remote value {value['type']} as Python", got)
    payload = os.urandom(10000)
    mask = b"\x01\x02\x03\x04"
    check(bidi._mask(payload, mask) == bytes(b ^ mask[i % 4] for i, b in enumerate(payload)),
          "a long message masked as a short one is")


def start(engine, device_scale_factor=None):
    """ENGINE's browser; Chromium's screen at DEVICE_SCALE_FACTOR (Firefox
    takes it with the viewport)."""
    if engine == "firefox":
        return bidi.Browser()
    return devtools.Browser(device_scale_factor=device_scale_factor)


def client_checks(engine, server, args):
    with start(engine) as browser:
        check(browser.version.get("product", "").startswith(("Chrome/", "HeadlessChrome/", "firefox/")),
              f"{engine} answers", browser.version)
        browser.set_viewport(320, 240, 1, touch=True)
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

        types = browser.evaluate("""Promise.all(['fixture.wasm', 'fixture.webmanifest', 'fixture.js', 'index.html']
            .map(f => fetch(f).then(r => r.headers.get('content-type'))))""", await_promise=True)
        check(types == ["application/wasm", "application/manifest+json", "text/javascript",
                        "text/html; charset=utf-8"], "the server's types for .wasm, .webmanifest, .js, .html", types)

        for (key, modifiers), *logs in KEY_TABLE:
            want = logs[-1] if engine == "firefox" else logs[0]
            browser.evaluate("keyLog.length = 0")
            browser.press(key, modifiers)
            got = browser.evaluate("keyLog")
            check(got == want, f"{key} with modifiers {modifiers} as {engine} gives it", got)
        browser.evaluate("keyLog.length = 0; typed = ''")
        browser.insert_text("ação")
        browser.type_text("é!")
        check(browser.evaluate("typed") == "açãoé!", "text a US keyboard lacks arrives as typed text")
        if engine == "chromium":
            got = browser.evaluate("keyLog.filter(l => !l.startsWith('key'))")
            check(got == ["input insertText ação", "input insertText é", "input insertText !"],
                  "composed text comes as input alone, and type_text composes what a US keyboard lacks", got)

        w, h, rgba = browser.canvas_rgba()
        pattern = all(rgba[4 * (y * w + x):4 * (y * w + x) + 3] == bytes([x & 255, y & 255, ((y >> 8) << 4) | (x >> 8)])
                      for x, y in ((0, 0), (319, 239), (256, 1), (100, 200)))
        check((w, h) == (320, 240) and pattern, "the canvas's pixels read back", (w, h))
        ppm = os.path.join(args.work, "fixture.ppm")
        browser.canvas_ppm(ppm)
        pw, ph, rgb = devtools.read_ppm(ppm)
        check((pw, ph) == (w, h) and rgb[0::3] == rgba[0::4] and rgb[2::3] == rgba[2::4],
              "the PPM written holds the canvas's pixels")

        browser.evaluate("window.__pointers = []; addEventListener('pointerup', (e) => "
                         "__pointers.push([e.pointerType, e.clientX, e.clientY]))")
        browser.tap(30, 40)
        browser.click(50, 60)
        got = browser.evaluate("__pointers")
        check(got == [["touch", 30, 40], ["mouse", 50, 60]], "a tap is a touch, a click the mouse's", got)

        mark = browser.mark()
        browser.evaluate("console.log('one', 2); setTimeout(() => { throw new Error('thrown late'); }, 0)")
        browser.wait_event(*THROWN[engine], after=mark)
        console = list(browser.console)
        check(any("console.log: one 2" in m for m in console) and any("thrown late" in m for m in console),
              "console messages and exceptions are kept", console)

        mark = browser.mark()
        browser.evaluate("fetch('http://127.0.0.2:64999/elsewhere').catch(() => 0)", await_promise=True)
        browser.wait_event(REQUEST[engine], lambda p: "127.0.0.2" in p["request"]["url"], after=mark)
        foreign = foreign_requests(browser.requests, server.origin)
        check(foreign == ["http://127.0.0.2:64999/elsewhere"], "a request to another origin is seen", foreign)
        check(foreign_requests(["file:///x.html", "data:,", "blob:http://a/b", server.url("a.js")], server.origin) == [],
              "file:, data:, blob: and the server's own requests are not another origin's")

        mark = browser.mark()
        browser.evaluate("location.reload()")
        browser.wait_loaded(mark)
        check(browser.wait_for("document.body.dataset.program") == "running", "a load the page made is seen")
        shot = os.path.join(args.work, "shot.png")
        browser.screenshot(shot)
        with open(shot, "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", "a screenshot is a PNG")

        if engine == "chromium":
            # What only the DevTools protocol gives: a failed load's log
            # entry and network emulation.
            mark = browser.mark()
            browser.evaluate("fetch('no-such-file').catch(() => 0)", await_promise=True)
            browser.wait_event("Log.entryAdded", after=mark)
            check(any("404" in m for m in browser.console), "a failed load is kept", browser.console)
            browser.set_offline(True)
            offline = browser.evaluate("fetch('fixture.wasm').then(() => 'loaded', () => 'failed')", await_promise=True)
            browser.set_offline(False)
            online = browser.evaluate("fetch('fixture.wasm').then(() => 'loaded', () => 'failed')", await_promise=True)
            check((offline, online) == ("failed", "loaded"), "offline, then online again", (offline, online))
        pid, profile = browser.pid, browser.profile
    check(browser.exit_status == 0, "closing ends the browser", browser.exit_status)
    try:
        os.kill(pid, 0)
        gone = False
    except ProcessLookupError:
        gone = True
    check(gone and not os.path.exists(profile), "the process is gone and its profile removed")

    if engine == "chromium":
        with devtools.Browser() as browser:
            browser.navigate(server.url("worker.html"))
            browser.wait_event("Runtime.consoleAPICalled", session=None)
            check(browser.console == ["console.log: the worker is installed"],
                  "a service worker's console is kept too", browser.console)

    with start(engine, device_scale_factor=1.5) as browser:
        browser.set_viewport(200, 100, 1.5)
        browser.navigate(server.url("index.html"))
        size = browser.wait_for("window.drawnSize")
        check(size == "300x150" and browser.canvas_rgba()[:2] == (300, 150), "device pixels at 1.5", size)


def picture_checks(engine, args):
    """tutor_page's picture waits on a page that draws a replay shot as the
    tutor's page must: it is found, and the same picture one source pixel
    (two canvas pixels) off is not."""
    folder = os.path.join(args.work, "site")
    shutil.copytree(FIXTURE, folder, dirs_exist_ok=True)
    replay = Replay(args.replay, args.work)
    frame = replay.screen("x{Enter}1{Enter}")
    shutil.copy(os.path.join(os.path.dirname(frame.ppm), "shot-1.png"), os.path.join(folder, "picture.png"))
    w, h, rgb = read_png(os.path.join(folder, "picture.png"))
    check((w, h) == (640, 480) and rgb == frame.rgb, "the replay's PNG read")
    with devtools.StaticServer(folder) as server:
        for viewport, shift, exact, shows in (((1280, 960, 1), 0, True, True), ((1280, 960, 1), 2, True, False),
                                              ((1000, 700, 1), 0, False, True)):
            with start(engine) as browser:
                browser.set_viewport(*viewport)
                page = TutorPage(browser, replay, args.picture_check, args.work)
                page.open(server.url(f"picture.html?shift={shift}"))
                try:
                    found = page.wait_shows(frame, exact, "fixture_picture", timeout=2 if not shows else 30)
                    seen = True
                except CaseFailure as failure:
                    found, seen = str(failure).split("\n")[0], False
                check(seen == shows, f"at {viewport[0]}x{viewport[1]}, {shift} canvas pixels off: "
                      f"{'shown' if shows else 'not shown'} ({found})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--browser", choices=sorted(ENGINES), required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--picture-check", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    try:
        if args.browser == "firefox":
            bidi_offline_checks()
        executable, package = ENGINES[args.browser]
        if not os.access(executable, os.X_OK):
            missing(f"{args.browser} ({executable})", f"install the Debian package {package}")
        os.makedirs(args.work, exist_ok=True)
        with devtools.StaticServer(FIXTURE) as server:
            client_checks(args.browser, server, args)
        picture_checks(args.browser, args)
    except (AssertionError, CaseFailure, devtools.Timeout, devtools.ProtocolError, devtools.BrowserGone) as error:
        print(f"FAIL: {error}")
        return 1
    print(f"the client's pieces all work in {args.browser}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
