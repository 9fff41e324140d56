#!/usr/bin/env python3
"""The page around the tutor, in Chromium or Firefox: the ended page where
the eyes are, no layout shift while loading, the single file's guide over
the course, a download that fails, a new version on the server, Tab out of
the course, and the page inside another page's frame.

    page_cases.py CASE --site DIR --single FILE --replay REPLAY
                  --picture-check PICTURE_CHECK --work DIR
                  [--browser chromium|firefox] [--shots DIR]

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import argparse
import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from cases import FIRST_FRAME, TO_FIRST_FRAME, Case  # noqa: E402
from tutor_page import BOTH, run_page_cases, CaseFailure, type_script  # noqa: E402



def with_site(args, folder):
    """ARGS with the site served from FOLDER instead."""
    return argparse.Namespace(**{**vars(args), "site": folder})


def site_copy(args, name):
    """A copy of the site in the work folder, to change."""
    folder = os.path.join(args.work, name)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(args.site, folder)
    return folder


def to_the_end(c):
    """From the credits to the ended page, by A on the score panel."""
    c.credits(exact=False)
    script = c.steps(TO_FIRST_FRAME + [("panel_asked_for", "A"), ("score_panel", "{Enter}")], exact=False)
    type_script(c.browser, "A")
    c.browser.wait_for("document.body.dataset.ended === 'armed'", what="the ended page, keys taken again")
    return script + "A"


# --- the ended page ------------------------------------------------------------

ENDED_GEOMETRY = """(() => {
  const box = (id) => { const e = document.getElementById(id);
    const r = e.getBoundingClientRect();
    return {shown: getComputedStyle(e).display !== 'none' && r.height > 0, top: r.top, bottom: r.bottom,
            height: r.height}; };
  const canvas = document.getElementById('screen').getBoundingClientRect();
  return {title: box('ended-title'), again: box('again'), guide: box('guide'), turn: box('turn'),
          canvasTop: canvas.top, inner: [innerWidth, innerHeight], text: document.body.innerText};
})()"""

# (name, width, height, device pixels a pixel, phone): the screens where
# the ended page was found wanting.
ENDED_SCREENS = [("phone_upright", 390, 844, 3, True), ("desktop", 1366, 768, 1, False)]


def ended_where_seen(args):
    """The ended page's words at the top of the screen, where the eyes are,
    above the last screen (not under a screenful of black), without the
    line that suggests turning a phone; its button and link at least 48
    pixels high, as touch targets must be; on the keyboard alone its link
    is reached with Tab and followed with Enter."""
    problems = []
    for name, width, height, dpr, phone in ENDED_SCREENS:
        print(f" {name}:")
        c = Case(args, viewport=(width, height, dpr), mobile=phone, touch=phone)
        try:
            c.page.open(c.server.url("index.html"))
            to_the_end(c)
            g = c.browser.evaluate(ENDED_GEOMETRY)
            print(f"  {g['title']}, button {g['again']['height']:.1f} px, link {g['guide']['height']:.1f} px")
            c.shot(f"ended-{name}")
            if not g["title"]["shown"] or g["title"]["top"] > height / 4 or g["title"]["bottom"] > g["canvasTop"] + 0.5:
                raise CaseFailure(f"{name}: the end's words are not at the top, above the last screen: {g}")
            if g["turn"]["shown"] or "Gire o aparelho" in g["text"]:
                raise CaseFailure(f"{name}: the line to turn the device stays on the ended page: {g}")
            for target in ("again", "guide"):
                if not g[target]["shown"] or g[target]["height"] < 48 - 0.01 or g[target]["bottom"] > height:
                    raise CaseFailure(f"{name}: #{target} is not a touch target of 48 pixels in view: {g[target]}")
            if not phone:
                # On the keyboard alone: Tab to the guide's link, and Enter follows it.
                c.browser.press("Tab")
                c.browser.press("Tab")
                c.browser.wait_for("document.activeElement.id === 'guide'", what="Tab to the guide's link")
                mark = c.browser.mark()
                c.browser.press("Enter")
                c.browser.wait_loaded(mark)
                c.browser.wait_for("location.pathname.endsWith('/guia.html')", what="Enter on the guide's link")
        finally:
            problems += c.close()
    return problems


# --- no layout shift -----------------------------------------------------------

# Every layout shift of the page, from before its scripts.
LAYOUT_SHIFTS = r"""
window.__shifts = [];
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) {
    window.__shifts.push({value: e.value, input: e.hadRecentInput,
                          sources: (e.sources || []).map((s) => s.node ? (s.node.id || s.node.nodeName) : '?')});
  }
}).observe({type: 'layout-shift', buffered: true});
"""

SHIFT_SCREENS = [("phone_upright", 390, 844, 3, True), ("tablet_upright", 820, 1180, 2, True),
                 ("desktop", 1366, 768, 1, False)]


def no_layout_shift(args):
    """From the first paint to the credits nothing on the page moves: the
    cumulative layout shift (Chromium's layout-shift entries) is 0 on a
    phone and a tablet upright and on a desktop, loaded slowly enough that
    the loading line is painted before the page's script runs."""
    problems = []
    for name, width, height, dpr, touch in SHIFT_SCREENS:
        c = Case(args, viewport=(width, height, dpr), mobile=touch, touch=touch, rate=512 * 1024)
        try:
            c.browser.add_init_script(LAYOUT_SHIFTS)
            c.page.open(c.server.url("index.html"))
            c.credits(exact=False)
            # The observer's last entries come with the next frame.
            c.browser.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))",
                               await_promise=True)
            shifts = c.browser.evaluate("__shifts")
            # No key or tap comes while it loads: a shift the browser takes
            # for one after input (the emulated screen's own set-up) counts.
            total = sum(s["value"] for s in shifts)
            print(f"  {name}: cumulative layout shift {total:.4f} from {len(shifts)} shifts {shifts}")
            if total > 0:
                raise CaseFailure(f"{name}: the page shifted while loading: {shifts}")
        finally:
            problems += c.close()
    return problems


# --- the guide over the course -------------------------------------------------

GUIDE_STATE = """(() => {
  const g = document.getElementById('guia');
  const a = document.activeElement;
  return {shown: getComputedStyle(g).display !== 'none', scroll: g.scrollTop,
          bottom: g.scrollHeight - g.clientHeight, focusInGuide: !!a && g.contains(a),
          focused: a ? (a.id || a.tagName) : null, title: document.title,
          events: window.__events.length, program: document.body.dataset.program};
})()"""

# (key, what it must do to the guide's scroll): the keys that scroll a page.
SCROLL_KEYS = [("PageDown", "down"), ("ArrowDown", "down"), (" ", "down"), ("End", "bottom"),
               ("Home", "top")]

# Resolves once the guide's scroll has stood still for a frame.
SCROLL_SETTLED = """new Promise((done) => {
  const g = document.getElementById('guia');
  let last = -1;
  const look = () => {
    if (g.scrollTop === last) return done(true);
    last = g.scrollTop;
    requestAnimationFrame(() => requestAnimationFrame(look));
  };
  look();
})"""

# The tutor's events as they come, from before the page's scripts.
RECORD_EVENTS = ("window.__events = []; document.addEventListener('quindora', "
                 "function (e) { window.__events.push(e.detail); });")


def _guide_takes_the_keys(c, state_name):
    """With the guide open over the course in STATE_NAME: the guide has the
    focus and the title; the keys that scroll a page scroll it, Tab moves
    among its links; the course hears nothing."""
    c.browser.wait_for("document.getElementById('guia') && getComputedStyle(document.getElementById('guia'))"
                       ".display !== 'none' && document.title === 'Quindora — guia do professor'",
                       what=f"{state_name}: the guide open, its title")
    before = c.browser.evaluate(GUIDE_STATE)
    if not before["focusInGuide"]:
        raise CaseFailure(f"{state_name}: the focus is not in the guide: {before}")
    for key, effect in SCROLL_KEYS:
        was = c.browser.evaluate(GUIDE_STATE)
        c.browser.press(key)
        want = {"down": f"> {was['scroll']}", "bottom": f">= {was['bottom'] - 1}", "top": "=== 0"}[effect]
        c.browser.wait_for(f"document.getElementById('guia').scrollTop {want}",
                           what=f"{state_name}: {key!r} scrolls the guide ({effect})")
        # The browser scrolls smoothly: the next key once this scroll is over.
        c.browser.evaluate(SCROLL_SETTLED, await_promise=True)
    c.browser.press("Tab")
    try:
        c.browser.wait_for("(() => { const a = document.activeElement; return !!a && "
                           "document.getElementById('guia').contains(a) && ['A', 'PRE'].includes(a.tagName); })()",
                           what=f"{state_name}: Tab moves through the guide")
    except devtools.Timeout:
        pass  # said below, with the state
    after = c.browser.evaluate(GUIDE_STATE)
    print(f"  {state_name}: the guide scrolled by its keys; after Tab the focus is on {after['focused']}")
    # A link, or a block of code that scrolls sideways: both take the focus.
    if not after["focusInGuide"] or after["focused"] not in ("A", "PRE"):
        raise CaseFailure(f"{state_name}: Tab did not move through the guide: {after}")
    if after["events"] != before["events"]:
        raise CaseFailure(f"{state_name}: the course heard the keys meant for the guide: "
                          f"{c.browser.evaluate('JSON.stringify(__events.slice(' + str(before['events']) + '))')}")


def guide_over_course(args):
    """The single file's guide opened while the course runs (a bookmark of
    quindora.html#guia, the address set at a frame, the ended page's link):
    the guide has the keys and the focus, the title says so, the course
    under it hears nothing; closing it gives the course back as it was,
    its title and its focus, and the course goes on."""
    c = Case(args)
    c.origin = None
    single = "file://" + os.path.abspath(args.single)
    try:
        c.browser.add_init_script(RECORD_EVENTS)
        # Opened at #guia: the credits run under the guide.
        c.browser.navigate(single + "#guia")
        c.browser.wait_for("document.body.dataset.program === 'running'", what="the course running under the guide")
        _guide_takes_the_keys(c, "at_load")
        c.browser.evaluate("location.hash = ''")
        c.browser.wait_for("document.activeElement && document.activeElement.id === 'keys' && "
                           "document.title === 'Quindora'", what="the course's focus and title back")
        c.credits()
        script = c.steps(TO_FIRST_FRAME)
        # At a frame.
        c.browser.evaluate("location.hash = '#guia'")
        _guide_takes_the_keys(c, "at_a_frame")
        c.browser.evaluate("location.hash = ''")
        c.browser.wait_for("document.activeElement.id === 'keys' && document.title === 'Quindora — pergunta 01'",
                           what="the frame's focus and title back")
        script = c.steps([("right_reply", "reflexos{Enter}"), ("panel_asked_for", "A"),
                          ("score_panel", "{Enter}")], start=script)
        type_script(c.browser, "A")
        c.browser.wait_for("document.body.dataset.ended === 'armed'", what="the ended page")
        # From the ended page's own link.
        link = c.browser.evaluate("(() => { const r = document.getElementById('guide').getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        c.page.click(*link)
        _guide_takes_the_keys(c, "at_the_end")
        back = c.browser.evaluate("(() => { const a = document.querySelector('#guia .guide-back a');"
                                  " a.scrollIntoView(); const r = a.getBoundingClientRect();"
                                  " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        c.page.click(*back)
        c.browser.wait_for("document.activeElement.id === 'ended' && document.title === 'Quindora — fim'",
                           what="the ended page's focus and title back")
    finally:
        problems = c.close()
    return problems


# --- a download that fails -------------------------------------------------------

# (name, what is done to the site's copy): a partly copied site/.
BROKEN_SITES = [
    ("wasm_missing", lambda folder: os.remove(os.path.join(folder, "quindora.wasm"))),
    ("wasm_in_part", lambda folder: _truncate(os.path.join(folder, "quindora.wasm"))),
    ("script_missing", lambda folder: os.remove(os.path.join(folder, "quindora.js"))),
]


def _truncate(path):
    with open(path, "r+b") as f:
        f.truncate(os.path.getsize(path) // 2)


def failed_download(args):
    """A course that does not arrive whole (the wasm missing or in part,
    the page's own script missing) says so in its own words, what to
    check, and not that the browser cannot run it; nothing of the course
    starts."""
    problems = []
    for name, damage in BROKEN_SITES:
        print(f" {name}:")
        folder = site_copy(args, name)
        damage(folder)
        c = Case(with_site(args, folder))
        try:
            c.browser.navigate(c.server.url("index.html"))
            c.browser.wait_for("document.body.dataset.program === 'failed'", what=f"{name}: the failed load")
            said = c.browser.evaluate("""(() => { const m = document.getElementById('unloaded');
              return {shown: !m.hidden && m.getClientRects().length > 0, text: m.innerText, title: document.title,
                      unsupported: !document.getElementById('unsupported').hidden,
                      loading: getComputedStyle(document.getElementById('loading')).display !== 'none'}; })()""")
            print(f"  the page: {said}")
            if not said["shown"] or said["unsupported"] or said["loading"] or \
                    "Não foi possível carregar o curso" not in said["text"] or "conexão" not in said["text"]:
                raise CaseFailure(f"{name}: no message of its own for the failed load: {said}")
            c.shot(f"failed-{name}")
            # The failed requests the browser logs are the case's own doing.
            missing = "quindora.js" if name == "script_missing" else "quindora.wasm"
            c.browser.console[:] = [line for line in c.browser.console
                                    if missing not in line and "Failed to load resource" not in line
                                    and "addAll" not in line]
        finally:
            problems += c.close()
    return problems


# --- a new version on the server ---------------------------------------------------

def _make_version(folder, version):
    """The site's copy in FOLDER as VERSION: its page and script marked,
    its worker's store named anew, as a new build makes them."""
    page = os.path.join(folder, "index.html")
    with open(page, encoding="utf-8") as f:
        html = f.read()
    html = html.replace('data-edition="site"', 'data-edition="site" data-test-version="0"', 1) \
        if "data-test-version" not in html else html
    start = html.index('data-test-version="') + len('data-test-version="')
    html = html[:start] + version + html[html.index('"', start):]
    with open(page, "w", encoding="utf-8") as f:
        f.write(html)
    script = os.path.join(folder, "quindora.js")
    with open(script, encoding="utf-8") as f:
        js = f.read().split("\nwindow.__version = ")[0]
    with open(script, "w", encoding="utf-8") as f:
        f.write(js + f"\nwindow.__version = {json.dumps(version)};\n")
    worker = os.path.join(folder, "service_worker.js")
    with open(worker, encoding="utf-8") as f:
        sw = f.read()
    head, rest = sw.split('STORE="', 1)
    store, tail = rest.split('"', 1)
    with open(worker, "w", encoding="utf-8") as f:
        f.write(head + 'STORE="' + store.split("~")[0] + "~" + version + '"' + tail)
    # A new modification time for each, whole seconds apart: the server's
    # Last-Modified is to the second, and a browser's cache asks by it.
    for path in (page, script, worker):
        os.utime(path, (time.time() + 10 * int(version), time.time() + 10 * int(version)))


VERSION_SHOWN = ("document.body && document.body.dataset.program === 'running' && "
                 "document.documentElement.dataset.testVersion + ' ' + window.__version")


def _sees(c, version, way):
    """The page (in the tab c.browser evaluates in) running VERSION, its
    page and script alike."""
    want = f"{version} {version}"
    got = c.browser.wait_for(f"({VERSION_SHOWN}) === {json.dumps(want)} || ({VERSION_SHOWN})",
                             what=f"{way}: the page running")
    print(f"  {way}: the page and its script are version {version if got is True else got}")
    if got is not True:
        raise CaseFailure(f"{way}: the first load after the files changed to {version} shows {got!r}")


class OtherTab:
    """A second tab on URL, which c.browser evaluates in while the block
    lasts; closed at its end."""

    def __init__(self, c, url):
        self.browser, self.url = c.browser, url

    def __enter__(self):
        b = self.browser
        if b.engine == "firefox":
            self.first = b.context
            b.context = b.send("browsingContext.create", {"type": "tab"})["context"]
            b.send("browsingContext.navigate", {"context": b.context, "url": self.url, "wait": "complete"})
        else:
            self.first = b.session
            self.target = b.send("Target.createTarget", {"url": self.url}, session=None)["targetId"]
            b.session = b.send("Target.attachToTarget", {"targetId": self.target, "flatten": True},
                               session=None)["sessionId"]
        return self

    def __exit__(self, *exc):
        b = self.browser
        if b.engine == "firefox":
            b.send("browsingContext.close", {"context": b.context})
            b.context = self.first
            b.send("browsingContext.activate", {"context": b.context})
        else:
            b.send("Target.closeTarget", {"targetId": self.target}, session=None)
            b.session = self.first
            b.send("Target.activateTarget", {"targetId": b.target_id}, session=None)


def _back(c):
    """Back in the tab's history, as its back button goes."""
    b = c.browser
    mark = b.mark()
    if b.engine == "firefox":
        b.send("browsingContext.traverseHistory", {"context": b.context, "delta": -1})
    else:
        history = b.send("Page.getNavigationHistory")
        b.send("Page.navigateToHistoryEntry", {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})
    b.wait_loaded(mark)


def _stored(c, version):
    """Waits until the worker of VERSION has stored its files and dropped
    the stores before it."""
    deadline = time.monotonic() + devtools.DEADLINE
    while True:
        stores = c.browser.evaluate("caches.keys()", await_promise=True)
        if len(stores) == 1 and stores[0].endswith(f"~{version}"):
            return
        if time.monotonic() >= deadline:
            raise CaseFailure(f"the worker of version {version} did not store it alone: {stores}")
        time.sleep(0.05)


def _guide_stored(c, version, way):
    """The teacher's guide (its page and style) in the store of VERSION."""
    found = c.browser.evaluate(f"""caches.keys().then((names) => names.find((n) => n.endsWith('~{version}')))
      .then((name) => name ? caches.open(name) : null)
      .then((store) => store && Promise.all(['guia.html', 'guide.css'].map((file) =>
        store.match(new URL(file, location.href).href).then((r) => r ? file : null))))
      .then((files) => (files || []).filter(Boolean))""", await_promise=True)
    print(f"  {way}: the guide's files in the store: {found}")
    if found != ["guia.html", "guide.css"]:
        raise CaseFailure(f"{way}: the store of version {version} holds {found} of the guide, opened before")


def new_version(args):
    """The rule for a new version on the server: the first load after the
    files change, when the server can be reached, shows the new version,
    in each way a learner comes to the page (a reload, a new tab, away and
    back in the same tab, and in Chromium the browser started again);
    offline (Chromium's), the stored one; and a page whose run the learner
    has begun is never swapped or reloaded under it."""
    folder = site_copy(args, "versions")
    _make_version(folder, "1")
    c = Case(with_site(args, folder))
    chromium = c.engine == "chromium"
    profile = os.path.join(args.work, "profile")
    if chromium:
        # A profile of its own, kept for the browser started again.
        shutil.rmtree(profile, ignore_errors=True)
        os.makedirs(profile)
        c.browser.close()
        c.browser = c.page.browser = devtools.Browser(profile=profile)
    url = c.server.url("index.html")
    version = 1
    try:
        c.browser.navigate(url)
        _sees(c, "1", "the first visit")
        c.browser.wait_for("navigator.serviceWorker.controller !== null", what="the worker in control")
        _stored(c, "1")

        def next_version():
            nonlocal version
            version += 1
            _make_version(folder, str(version))
            return str(version)

        now = next_version()
        c.browser.reload()
        _sees(c, now, "a reload")
        _stored(c, now)

        now = next_version()
        with OtherTab(c, url):
            _sees(c, now, "a new tab")
            _stored(c, now)

        now = next_version()
        c.browser.navigate(c.server.url("guia.html"))
        _back(c)
        _sees(c, now, "away and back in the same tab")
        _stored(c, now)
        # The guide opened under this version's worker is kept, and each
        # new version stores it again.
        c.browser.navigate(c.server.url("guia.html"))
        _guide_stored(c, now, "the guide opened")
        _back(c)
        _sees(c, now, "back from the guide")

        if chromium:
            now = next_version()
            c.browser.close()
            c.browser = c.page.browser = devtools.Browser(profile=profile)
            c.browser.navigate(url)
            _sees(c, now, "the browser started again")
            _stored(c, now)

        # A run begun: a new version, and another tab's load of it, leave
        # it be; away and back it is as it was.
        begun = now
        c.browser.evaluate("window.__samePage = true")
        type_script(c.browser, FIRST_FRAME)
        c.browser.wait_for("document.title === 'Quindora — pergunta 01'", what="the run begun at frame 01")
        now = next_version()
        with OtherTab(c, url):
            _sees(c, now, "another tab, while a run is begun in the first")
            _stored(c, now)
            _guide_stored(c, now, "a new version")
        type_script(c.browser, "reflexos{Enter}")
        c.browser.wait_for("document.title === 'Quindora — pergunta 02'", what="the begun run going on")
        kept = c.browser.evaluate("[window.__samePage === true, document.documentElement.dataset.testVersion]")
        print(f"  the begun run: the same page {kept[0]}, version {kept[1]}")
        if kept != [True, begun]:
            raise CaseFailure(f"the page of a begun run was swapped or reloaded: {kept}")

        if chromium:
            # Offline: the stored version, the last one seen.
            c.server.stop()
            c.browser.set_offline(True)
            c.browser.reload()
            _sees(c, now, "offline")
    finally:
        problems = c.close()
        shutil.rmtree(profile, ignore_errors=True)
    return problems


# --- Tab out of the course, and the page in a frame --------------------------------

# A platform's page: its own controls before and after the course's frame,
# which starts HEADER pixels down and is FRAME pixels high (Moodle's player
# on a 1366x768 screen: the frame from y 254, 666 high, in a 650 window).
HEADER, FRAME = 254, 666
PLATFORM_PAGE = f"""<!doctype html>
<html lang="pt-BR"><head><meta charset="utf-8"><title>Plataforma</title><link rel="icon" href="data:,">
<style>body {{ margin: 0; }} header {{ height: {HEADER}px; }} iframe {{ display: block; border: 0;
width: 100%; height: {FRAME}px; }}</style></head>
<body><header><button id="before">Antes</button></header>
<iframe id="course" src="quindora.html" title="Quindora"></iframe>
<button id="after">Sair da atividade</button></body></html>
"""

IN_FRAME = "document.getElementById('course').contentWindow"


def _platform(args):
    folder = os.path.join(args.work, "platform")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(args.single, os.path.join(folder, "quindora.html"))
    with open(os.path.join(folder, "platform.html"), "w", encoding="utf-8") as f:
        f.write(PLATFORM_PAGE)
    return with_site(args, folder)


def _frame_running(c):
    c.browser.wait_for(f"{IN_FRAME}.document.body && {IN_FRAME}.document.body.dataset.program === 'running'",
                       what="the course running in its frame")


def _focus_in_frame(c):
    return c.browser.evaluate(f"[document.activeElement.id, {IN_FRAME}.document.activeElement.id]")


def tab_leaves(args):
    """Tab and Shift+Tab leave the course, as anywhere on the web (the
    program no longer sees Tab): on a page of its own the reply box gives
    the focus up and the credits stay; in a platform's frame they reach
    the platform's controls after and before it, and Tab from before the
    frame, or a click on the picture, comes back to the reply box, where
    keys reach the tutor again."""
    c = Case(args)
    try:
        c.open_site()
        c.credits()
        c.browser.evaluate(RECORD_EVENTS)
        c.browser.press("Tab")
        c.browser.wait_for("document.activeElement.id !== 'keys'", what="Tab out of the reply box")
        c.page.click(640, 300)
        c.browser.wait_for("document.activeElement.id === 'keys'", what="a click's focus back in the reply box")
        if c.browser.evaluate("__events.length") != 0:
            raise CaseFailure(f"Tab reached the tutor: {c.browser.evaluate('JSON.stringify(__events)')}")
        c.steps(TO_FIRST_FRAME[:1])
    finally:
        problems = c.close()
    c = Case(_platform(args), viewport=(1366, 650, 1.0))
    try:
        c.browser.navigate(c.server.url("platform.html"))
        _frame_running(c)
        c.browser.wait_for(f"document.activeElement.id === 'course' && {IN_FRAME}.document.activeElement.id === 'keys'",
                           what="the focus in the course's reply box")
        for key, modifiers, want in (("Tab", 0, "after"), ("Tab", devtools.SHIFT, "before")):
            if modifiers:
                # Back into the course by a click on its picture.
                c.page.click(683, HEADER + 100)
                c.browser.wait_for(f"document.activeElement.id === 'course' && "
                                   f"{IN_FRAME}.document.activeElement.id === 'keys'", what="a click's focus back")
            c.browser.press(key, modifiers)
            c.browser.wait_for(f"document.activeElement.id === {json.dumps(want)}",
                               what=f"{'Shift+' if modifiers else ''}Tab to the platform's #{want}")
            print(f"  {'Shift+' if modifiers else ''}Tab: the focus on the platform's #{want}")
        c.browser.press("Tab")
        c.browser.wait_for(f"document.activeElement.id === 'course' && {IN_FRAME}.document.activeElement.id === 'keys'",
                           what="Tab from before the frame back to the reply box")
        c.browser.press("x")
        c.browser.wait_for(f"{IN_FRAME}.document.title === 'Quindora'"
                           f" && {IN_FRAME}.document.getElementById('press').hidden", what="a key on the credits after Tab")
    finally:
        problems += c.close()
    return problems


# What of the course's page the learner sees in the platform's window: the
# frame's part in view, and the bottoms of the picture and of the lines
# shown, in the frame's pixels.
FRAME_VIEW = f"""(() => {{
  const frame = document.getElementById('course').getBoundingClientRect();
  const page = {IN_FRAME}.document;
  const visible = Math.min(frame.bottom, innerHeight) - Math.max(frame.top, 0);
  const c = page.getElementById('screen').getBoundingClientRect();
  const h = Math.min(c.height, c.width * 3 / 4);
  const lines = Array.from(page.querySelectorAll('#lines .line, #ended p'))
    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).display !== 'none')
    .map((e) => ({{id: e.id, bottom: e.getBoundingClientRect().bottom}}));
  return {{visible, pictureBottom: c.top + (c.height + h) / 2, pictureHeight: h, lines}};
}})()"""


def _all_in_view(c, what, least=200):
    """The picture, at least LEAST pixels high, and the lines shown within
    what the learner sees of the frame."""
    view = c.browser.evaluate(FRAME_VIEW)
    print(f"  {what}: {view}")
    below = [line for line in view["lines"] if line["bottom"] > view["visible"] + 0.5]
    if view["pictureBottom"] > view["visible"] + 0.5 or below or view["pictureHeight"] < least:
        raise CaseFailure(f"{what}: the picture or its lines are below what the learner sees of the frame: {view}")
    return view


def in_a_frame(args):
    """In a platform's frame that runs below the window's bottom (Moodle's
    player in a 1366x650 window), the picture and the lines that matter
    stay within what the learner sees of the frame: the credits' line, a
    platform's line (where a platform's client puts where the learner
    stopped), said in the live region too, and the ended page's words.
    In a window that shows the whole frame, the page takes all of it."""
    c = Case(_platform(args), viewport=(1366, 650, 1.0))
    try:
        c.browser.navigate(c.server.url("platform.html"))
        _frame_running(c)
        c.browser.wait_for(f"!{IN_FRAME}.document.getElementById('press').hidden", what="the credits' line")
        c.browser.wait_for(f"{IN_FRAME}.document.body.dataset.layout === 'framed'", what="the page laid out framed")
        _all_in_view(c, "the credits")
        # A platform's client says, when the number is asked, where the
        # learner stopped: in the page's line for it.
        said = "Você parou na pergunta 04; digite 4."
        c.browser.evaluate(f"{IN_FRAME}.document.addEventListener('quindora', (e) => {{"
                           f" if (e.detail.type !== 'phase' || e.detail.phase !== 'start') return;"
                           f" const line = {IN_FRAME}.document.getElementById('platform-line');"
                           f" line.textContent = {json.dumps(said)}; line.hidden = false; }})")
        for keys in ("x", "{Enter}"):
            type_script(c.browser, keys)
        c.browser.wait_for(f"{IN_FRAME}.document.title === 'Quindora — escolha da pergunta'", what="the number prompt")
        c.browser.wait_for(f"{IN_FRAME}.document.getElementById('reader').textContent.includes({json.dumps(said)})",
                           what="the platform's line in the live region")
        view = _all_in_view(c, "a platform's line")
        if "platform-line" not in [line["id"] for line in view["lines"]]:
            raise CaseFailure(f"the platform's line is not shown: {view}")
        c.browser.evaluate(f"{IN_FRAME}.document.getElementById('platform-line').hidden = true")
        for keys in ("1{Enter}", "A", "{Enter}", "A"):
            type_script(c.browser, keys)
            if keys == "1{Enter}":
                c.browser.wait_for(f"{IN_FRAME}.document.title === 'Quindora — pergunta 01'", what="frame 01")
            if keys == "{Enter}":
                c.browser.wait_for(f"{IN_FRAME}.document.title === 'Quindora — painel de resultados'",
                                   what="the score panel")
        c.browser.wait_for(f"{IN_FRAME}.document.body.dataset.program === 'ended'", what="the ended page")
        # The last screen smaller, in the room the ended page's words leave.
        _all_in_view(c, "the ended page", least=100)
        c.shot("in-a-frame-ended")
        # A taller window, where the whole frame is seen.
        c.set_viewport(1366, HEADER + FRAME + 100, 1.0)
        c.browser.wait_for(f"{IN_FRAME}.document.body.dataset.layout === 'whole'",
                           what="the page laid out whole once the frame is in view")
        view = _all_in_view(c, "the frame in view whole")
        if view["visible"] < FRAME - 0.5:
            raise CaseFailure(f"the frame is not in view whole after scrolling: {view}")
    finally:
        problems = c.close()
    return problems


CASES = {
    "ended_where_seen": (ended_where_seen, BOTH),
    "no_layout_shift": (no_layout_shift, ("chromium",)),
    "guide_over_course": (guide_over_course, BOTH),
    "failed_download": (failed_download, BOTH),
    "new_version": (new_version, BOTH),
    "tab_leaves": (tab_leaves, BOTH),
    "in_a_frame": (in_a_frame, BOTH),
}


def main():
    return run_page_cases(__doc__, CASES)


if __name__ == "__main__":
    sys.exit(main())
