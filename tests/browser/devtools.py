"""A small client of the Chrome DevTools protocol, for the browser tests.

Starts Debian's Chromium with --remote-debugging-pipe: the browser reads
commands on its file descriptor 3 and writes replies and events on 4, each
message JSON ended by a NUL byte. One page target is opened and attached
with a flat session; every console message, exception and log entry of the
page (and of its service worker) is kept, and so is every request URL, so
that a test can check none came at the end.

Only Python's standard library: the tests need no npm and no network.
Every wait has a deadline (DEADLINE seconds unless told) and fails with
what was awaited; none sleeps a fixed time.

Also here: a static HTTP server on 127.0.0.1 for the pages under test, and
writing RGBA pixels as a binary PPM.
"""

import base64
import contextlib
import fcntl
import functools
import http.server
import json
import os
import shutil
import signal
import tempfile
import threading
import time

CHROMIUM = "/usr/bin/chromium"
DEADLINE = 30.0

# Input.dispatchKeyEvent's modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8


class ProtocolError(Exception):
    """The browser answered a command with an error."""


class Timeout(Exception):
    """A condition did not come true before its deadline."""


class BrowserGone(Exception):
    """The browser closed its end of the pipe."""


# Keys by their DOM key name: (key, code, windowsVirtualKeyCode, text).
# The text is what the key's char event carries; keys without one give
# keydown and keyup only, as a real keyboard does in Chromium.
_NAMED_KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "Escape": ("Escape", "Escape", 27, ""),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
    "Insert": ("Insert", "Insert", 45, ""),
    "Delete": ("Delete", "Delete", 46, ""),
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
    "PageUp": ("PageUp", "PageUp", 33, ""),
    "PageDown": ("PageDown", "PageDown", 34, ""),
    "Pause": ("Pause", "Pause", 19, ""),
    "Control": ("Control", "ControlLeft", 17, ""),
    "Shift": ("Shift", "ShiftLeft", 16, ""),
    "Alt": ("Alt", "AltLeft", 18, ""),
    " ": (" ", "Space", 32, " "),
}
for _n in range(1, 13):
    _NAMED_KEYS[f"F{_n}"] = (f"F{_n}", f"F{_n}", 111 + _n, "")

# Punctuation on a US keyboard: (code, windowsVirtualKeyCode, shifted).
_PUNCTUATION = {
    ".": ("Period", 190, False), ",": ("Comma", 188, False), "-": ("Minus", 189, False),
    "=": ("Equal", 187, False), ";": ("Semicolon", 186, False), "/": ("Slash", 191, False),
    "'": ("Quote", 222, False), "[": ("BracketLeft", 219, False), "]": ("BracketRight", 221, False),
    "\\": ("Backslash", 220, False), "`": ("Backquote", 192, False),
    "+": ("Equal", 187, True), "*": ("Digit8", 56, True), "?": ("Slash", 191, True),
    "!": ("Digit1", 49, True), ":": ("Semicolon", 186, True), "{": ("BracketLeft", 219, True),
    "}": ("BracketRight", 221, True), "_": ("Minus", 189, True), '"': ("Quote", 222, True),
}
_MODIFIER_KEYS = ((CTRL, "Control"), (ALT, "Alt"), (META, None), (SHIFT, "Shift"))


def key_definition(name):
    """(key, code, windowsVirtualKeyCode, text, needs_shift) of a key name or
    a character a US keyboard types; None for other characters (type them
    with insert_text, as composed text)."""
    if name in _NAMED_KEYS:
        key, code, vk, text = _NAMED_KEYS[name]
        return key, code, vk, text, False
    if len(name) != 1:
        raise ValueError(f"unknown key {name!r}")
    if "a" <= name <= "z":
        return name, "Key" + name.upper(), ord(name.upper()), name, False
    if "A" <= name <= "Z":
        return name, "Key" + name, ord(name), name, True
    if "0" <= name <= "9":
        return name, "Digit" + name, ord(name), name, False
    if name in _PUNCTUATION:
        code, vk, shifted = _PUNCTUATION[name]
        return name, code, vk, name, shifted
    return None


def _high_fd(fd):
    """fd moved to a number above 10 (close-on-exec), so that the child's
    dup2 onto 3 and 4 cannot clobber one of its sources."""
    high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return high


class BrowserProcess:
    """What both clients' browsers share: what their reader thread keeps
    (replies by command id, every event, console lines, request URLs) and
    the waits on it, the page's calls made of evaluate alone, the end of
    the browser's own output (its log at log_path) and a with-block that
    closes it. A client's reader adds replies and events holding _cond and
    notifies it; it sets _gone when the browser's end of the line closes."""

    def __init__(self):
        self._cond = threading.Condition()
        self._next_id = 0
        self._replies = {}
        self.events = []  # every event, in order: a tuple of its method, its params and what the client adds
        self.console = []  # one line a console message, exception or log entry
        self.requests = []  # every request URL the page (or its workers) made
        self._gone = False
        self._unawaited = None  # (id, method) of the input sent in unawaited_input

    def _new_id(self):
        with self._cond:
            self._next_id += 1
            return self._next_id

    def _await(self, found, what, timeout):
        """FOUND's first value that is not None, FOUND called holding _cond,
        again each time the reader adds something; Timeout after TIMEOUT
        seconds, BrowserGone once the browser has gone."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                value = found()
                if value is not None:
                    return value
                if self._gone:
                    raise BrowserGone(f"the browser ended while awaiting {what}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Timeout(f"no {what} in {timeout:g} s")
                self._cond.wait(left)

    def _reply(self, ident, method, timeout):
        """The reply to the command IDENT (METHOD, for the messages)."""
        return self._await(lambda: self._replies.pop(ident, None), f"answer to {method}", timeout)

    @contextlib.contextmanager
    def unawaited_input(self):
        """Within it, each input command goes out at once, without waiting
        for the page to take the one before: as keys pressed while the
        page's thread is held (a synchronous request) reach the browser
        meanwhile. Their answers are awaited at its end."""
        self._unawaited = []
        try:
            yield
        finally:
            sent, self._unawaited = self._unawaited, None
            for ident, method in sent:
                reply = self._reply(ident, method, DEADLINE)
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error']}")

    def mark(self):
        """A place in the list of events, for wait_event's after."""
        with self._cond:
            return len(self.events)

    def _wait_event(self, method, accept, after, timeout):
        """The params of the first event METHOD from index AFTER on that
        ACCEPT takes (given the whole event)."""
        index = after

        def found():
            nonlocal index
            while index < len(self.events):
                event = self.events[index]
                index += 1
                if event[0] == method and accept(event):
                    return event[1]
            return None
        return self._await(found, method, timeout)

    def wait_event(self, method, predicate=None, after=0, timeout=DEADLINE):
        """The first event METHOD from index AFTER on whose params satisfy
        PREDICATE: its params."""
        return self._wait_event(method, lambda e: predicate is None or predicate(e[1]), after, timeout)

    def wait_for(self, expression, timeout=DEADLINE, what=None):
        """Evaluates EXPRESSION until it is truthy and returns its value; a
        Timeout naming WHAT (or the expression) and its last value else.
        Between tries the page gets an animation frame, so each try sees
        what the page drew since."""
        deadline = time.monotonic() + timeout
        while True:
            last = self.evaluate(expression)
            if last:
                return last
            left = deadline - time.monotonic()
            if left <= 0:
                raise Timeout(f"{what or expression}: not so in {timeout:g} s (last {last!r})")
            self.evaluate("new Promise(r => requestAnimationFrame(() => setTimeout(r, 20)))",
                          await_promise=True, timeout=max(left, 1))

    def canvas_rgba(self, selector="canvas#screen"):
        """(width, height, RGBA bytes) of the canvas's backing store."""
        result = self.evaluate(_CANVAS_READER % json.dumps(selector))
        if not result or "error" in result:
            raise ProtocolError(f"cannot read {selector}: {result and result.get('error')}")
        return result["width"], result["height"], base64.b64decode(result["rgba"])

    def canvas_ppm(self, path, selector="canvas#screen"):
        """The canvas written to PATH as a binary PPM; its (width, height)."""
        width, height, rgba = self.canvas_rgba(selector)
        write_ppm(path, width, height, rgba)
        return width, height

    def log_tail(self, lines=30):
        """The end of the browser's own output, for a failure's report."""
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Browser(BrowserProcess):
    """Chromium under the protocol, with one page attached.

    headless: --headless=new, else a window on $DISPLAY. window_size:
    the window's size (--window-size). device_scale_factor: the screen's
    device pixels a CSS pixel (--force-device-scale-factor), for a page
    that sizes its canvas by device-pixel-content-box: the protocol's
    emulated factor alone changes devicePixelRatio but not the device
    pixels the browser reports. extra_args: more switches. profile: a
    user data folder to start with and keep (a browser started again on
    it), instead of a new one removed at the close.
    """

    engine = "chromium"

    def __init__(self, headless=True, window_size=None, device_scale_factor=None, extra_args=(), env=None,
                 profile=None):
        if not os.access(CHROMIUM, os.X_OK):
            raise FileNotFoundError(CHROMIUM)
        super().__init__()  # events: (method, params, sessionId)
        self._keep_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix="quindora-chromium-")
        self.log_path = os.path.join(self.profile, "chromium.log")
        self._write_lock = threading.Lock()
        self.session = None
        self.target_id = None

        argv = [
            CHROMIUM,
            "--remote-debugging-pipe",
            f"--user-data-dir={self.profile}",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-default-apps",
            "--disable-sync",
            "--disable-extensions",
            "--disable-features=Translate,MediaRouter,OptimizationHints",
            "--password-store=basic",
            "--mute-audio",
            "--lang=pt-BR",
        ]
        if headless:
            argv.append("--headless=new")
        if device_scale_factor:
            argv.append(f"--force-device-scale-factor={device_scale_factor:g}")
        if window_size:
            argv.append(f"--window-size={window_size[0]},{window_size[1]}")
        # Chromium's sandbox cannot run as root; any other user keeps it.
        if os.geteuid() == 0:
            argv.append("--no-sandbox")
        argv.extend(extra_args)
        argv.append("about:blank")

        to_browser_r, to_browser_w = (_high_fd(fd) for fd in os.pipe())
        from_browser_r, from_browser_w = (_high_fd(fd) for fd in os.pipe())
        log_fd = os.open(self.log_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC, 0o600)
        log_fd = _high_fd(log_fd)
        actions = [
            (os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
            (os.POSIX_SPAWN_DUP2, log_fd, 1),
            (os.POSIX_SPAWN_DUP2, log_fd, 2),
            (os.POSIX_SPAWN_DUP2, to_browser_r, 3),
            (os.POSIX_SPAWN_DUP2, from_browser_w, 4),
        ]
        environment = dict(os.environ if env is None else env)
        # Its own process group, so that a browser that will not close is
        # ended with every process it started.
        self.pid = os.posix_spawn(CHROMIUM, argv, environment, file_actions=actions, setpgroup=0)
        for fd in (to_browser_r, from_browser_w, log_fd):
            os.close(fd)
        self._wfd = to_browser_w
        self._rfd = from_browser_r
        self._reader = threading.Thread(target=self._read_loop, name="devtools-reader", daemon=True)
        self._reader.start()
        self.exit_status = None
        try:
            self.version = self.send("Browser.getVersion", session=None)
            # Service workers are attached as they start, for their console
            # and their requests.
            self.send("Target.setAutoAttach", {
                "autoAttach": True, "waitForDebuggerOnStart": False, "flatten": True,
                "filter": [{"type": "service_worker"}],
            }, session=None)
            self.target_id = self.send("Target.createTarget", {"url": "about:blank"}, session=None)["targetId"]
            self.session = self.send("Target.attachToTarget", {"targetId": self.target_id, "flatten": True},
                                     session=None)["sessionId"]
            self._enable_domains(self.session, wait=True)
        except BaseException:
            self.close()
            raise

    # --- the pipe ---------------------------------------------------------

    def _read_loop(self):
        parts = []
        try:
            while True:
                chunk = os.read(self._rfd, 1 << 20)
                if not chunk:
                    break
                while True:
                    end = chunk.find(b"\0")
                    if end < 0:
                        parts.append(chunk)
                        break
                    parts.append(chunk[:end])
                    message = b"".join(parts)
                    parts = []
                    chunk = chunk[end + 1:]
                    self._dispatch(json.loads(message.decode("utf-8")))
        except OSError:
            pass
        finally:
            with self._cond:
                self._gone = True
                self._cond.notify_all()

    def _dispatch(self, message):
        with self._cond:
            if "id" in message:
                self._replies[message["id"]] = message
            else:
                method = message.get("method", "")
                params = message.get("params", {})
                session = message.get("sessionId")
                self.events.append((method, params, session))
                self._note(method, params, session)
            self._cond.notify_all()

    def _note(self, method, params, session):
        """Keeps what the tests check at the end (called holding _cond)."""
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", a.get("type")))) for a in params.get("args", []))
            self.console.append(f"console.{params.get('type')}: {text}")
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            description = details.get("exception", {}).get("description") or details.get("text")
            self.console.append(f"exception: {description} ({details.get('url', '')}:{details.get('lineNumber')})")
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append(f"log {entry.get('level')} ({entry.get('source')}): {entry.get('text')} {entry.get('url', '')}")
        elif method == "Network.requestWillBeSent":
            self.requests.append(params.get("request", {}).get("url", ""))
        elif method == "Target.attachedToTarget":
            # A service worker: its console and requests too. Sent from the
            # reader, so the replies are not awaited.
            worker = params.get("sessionId")
            self._enable_domains(worker, wait=False)
            if params.get("waitingForDebugger"):
                self._post("Runtime.runIfWaitingForDebugger", {}, worker)

    def _enable_domains(self, session, wait):
        for domain in ("Runtime", "Log", "Network") + (("Page",) if session == self.session else ()):
            if wait:
                self.send(f"{domain}.enable", session=session)
            else:
                self._post(f"{domain}.enable", {}, session)

    def _post(self, method, params, session):
        ident = self._new_id()
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode("utf-8") + b"\0"
        with self._write_lock:
            try:
                view = memoryview(data)
                while view:
                    view = view[os.write(self._wfd, view):]
            except OSError as error:
                raise BrowserGone(f"cannot send {method}: {error}") from error
        return ident

    SESSION = object()  # send()'s default: the page's session

    def send(self, method, params=None, session=SESSION, timeout=DEADLINE):
        """Sends a command and returns its result; ProtocolError when the
        browser answers with an error."""
        if session is Browser.SESSION:
            session = self.session
        reply = self._reply(self._post(method, params, session), method, timeout)
        if "error" in reply:
            raise ProtocolError(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}".strip())
        return reply.get("result", {})

    def wait_event(self, method, predicate=None, after=0, timeout=DEADLINE, session=SESSION):
        """The first event METHOD from index AFTER on whose params satisfy
        PREDICATE (and of the page's session unless told; None: of any
        session): its params."""
        if session is Browser.SESSION:
            session = self.session
        return self._wait_event(method, lambda e: (session is None or e[2] == session)
                                and (predicate is None or predicate(e[1])), after, timeout)

    # --- the page ---------------------------------------------------------

    def add_init_script(self, source):
        """SOURCE runs in every new document before the page's scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def wait_loaded(self, after, timeout=DEADLINE):
        """A load of the page after the mark AFTER."""
        self.wait_event("Page.loadEventFired", after=after, timeout=timeout)

    def navigate(self, url, timeout=DEADLINE):
        """Opens URL in the page and returns once its load event fired."""
        mark = self.mark()
        result = self.send("Page.navigate", {"url": url}, timeout=timeout)
        if result.get("errorText"):
            raise ProtocolError(f"navigating to {url}: {result['errorText']}")
        self.wait_event("Page.loadEventFired", after=mark, timeout=timeout)

    def reload(self, timeout=DEADLINE):
        mark = self.mark()
        self.send("Page.reload", {"ignoreCache": False}, timeout=timeout)
        self.wait_event("Page.loadEventFired", after=mark, timeout=timeout)

    def evaluate(self, expression, await_promise=False, timeout=DEADLINE):
        """The value of a JavaScript expression in the page (JSON-able)."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": await_promise,
        }, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError(f"{expression[:80]!r} threw: "
                                f"{details.get('exception', {}).get('description') or details.get('text')}")
        return result.get("result", {}).get("value")

    # --- input --------------------------------------------------------------

    def _key_event(self, kind, key, code, vk, text="", modifiers=0, location=0):
        params = {
            "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk,
            "nativeVirtualKeyCode": vk, "modifiers": modifiers,
        }
        if location:
            params["location"] = location
        if text:
            params["text"] = text
            params["unmodifiedText"] = text
        if self._unawaited is not None:
            self._unawaited.append((self._post("Input.dispatchKeyEvent", params, self.session),
                                    "Input.dispatchKeyEvent"))
        else:
            self.send("Input.dispatchKeyEvent", params)

    def press(self, name, modifiers=0):
        """One key as a real keyboard gives it: the modifiers' keyDowns, the
        key's keyDown, its char event when it types text, its keyUp, the
        modifiers' keyUps. NAME is a DOM key name (Enter, F5, ArrowLeft)
        or a character a US keyboard has."""
        definition = key_definition(name)
        if definition is None:
            raise ValueError(f"{name!r} is no key of a US keyboard: use insert_text")
        key, code, vk, text, shifted = definition
        if shifted:
            modifiers |= SHIFT
        held = 0
        for bit, modifier in _MODIFIER_KEYS:
            if modifiers & bit and modifier:
                held |= bit
                m_key, m_code, m_vk, _ = _NAMED_KEYS[modifier]
                self._key_event("rawKeyDown", m_key, m_code, m_vk, modifiers=held, location=1)
        # With Ctrl or Alt held a key types nothing.
        if modifiers & (CTRL | ALT | META):
            text = ""
        self._key_event("rawKeyDown", key, code, vk, modifiers=modifiers)
        if text:
            self._key_event("char", key, code, vk, text=text, modifiers=modifiers)
        self._key_event("keyUp", key, code, vk, modifiers=modifiers)
        for bit, modifier in reversed(_MODIFIER_KEYS):
            if held & bit:
                held &= ~bit
                m_key, m_code, m_vk, _ = _NAMED_KEYS[modifier]
                self._key_event("keyUp", m_key, m_code, m_vk, modifiers=held, location=1)

    def key_down(self, name):
        """A key of a US keyboard pressed and held (no modifiers)."""
        key, code, vk, text, _ = key_definition(name)
        self._key_event("rawKeyDown", key, code, vk)
        if text:
            self._key_event("char", key, code, vk, text=text)

    def key_up(self, name):
        key, code, vk, _, _ = key_definition(name)
        self._key_event("keyUp", key, code, vk)

    def type_text(self, text):
        """Each character as a key press; those a US keyboard lacks (é, ç)
        as composed text."""
        for ch in text:
            if key_definition(ch) is None:
                self.insert_text(ch)
            else:
                self.press(ch)

    def insert_text(self, text):
        """TEXT as an input method commits it (no key events)."""
        self.send("Input.insertText", {"text": text})

    def compose(self, text):
        """TEXT as an input method's composition so far, not committed."""
        self.send("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})

    def tap(self, x, y):
        """A touch at X, Y (CSS pixels of the viewport), lifted at once;
        touch emulation must be on (set_viewport's touch)."""
        point = {"x": x, "y": y, "id": 1}
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    # --- the screen and the network ------------------------------------------

    def set_viewport(self, width, height, device_scale_factor=1.0, mobile=False, touch=False):
        """The viewport in CSS pixels and its device pixel ratio; MOBILE a
        phone's viewport rules, TOUCH a touch screen the page can see."""
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": device_scale_factor, "mobile": mobile,
        })
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def screenshot(self, path):
        """The viewport as a PNG at PATH."""
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def set_offline(self, offline):
        self.send("Network.emulateNetworkConditions", {
            "offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1,
        })

    # --- the end ----------------------------------------------------------

    def close(self, timeout=10.0):
        """Browser.close, then the process awaited; killed with its process
        group after TIMEOUT seconds. Removes the profile."""
        if self.exit_status is None:
            if not self._gone:
                try:
                    self._post("Browser.close", {}, None)
                except BrowserGone:
                    pass
            self.exit_status = self._wait_process(timeout)
            if self.exit_status is None:
                try:
                    os.killpg(self.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.exit_status = self._wait_process(timeout)
            for fd in (self._wfd,):
                try:
                    os.close(fd)
                except OSError:
                    pass
            self._reader.join(timeout)
            try:
                os.close(self._rfd)
            except OSError:
                pass
        if not self._keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
        return self.exit_status

    def _wait_process(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                return os.waitstatus_to_exitcode(status)
            if time.monotonic() >= deadline:
                return None
            # Polling for a child's end: no event tells it without a thread.
            time.sleep(0.02)



# Reads a canvas's pixels, drawn one to one into a 2D canvas of the test's
# own: the page's context is never read back, nor made when it has none.
# Base64 in slices, as one String.fromCharCode of megabytes would overflow
# the stack.
_CANVAS_READER = r"""
(() => {
  const canvas = document.querySelector(%s);
  if (!canvas) return {error: 'no such canvas'};
  const w = canvas.width, h = canvas.height;
  const copy = window.__devtoolsReadback || (window.__devtoolsReadback = document.createElement('canvas'));
  copy.width = w; copy.height = h;
  const ctx = copy.getContext('2d', {willReadFrequently: true});
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(canvas, 0, 0);
  const data = ctx.getImageData(0, 0, w, h).data;
  copy.width = copy.height = 1;
  const parts = [];
  for (let i = 0; i < data.length; i += 0x8000) {
    parts.push(String.fromCharCode.apply(null, data.subarray(i, i + 0x8000)));
  }
  return {width: w, height: h, rgba: btoa(parts.join(''))};
})()
"""


def write_ppm(path, width, height, rgba):
    """RGBA pixels as a binary PPM (P6, maximum 255), alpha dropped."""
    rgb = bytearray(width * height * 3)
    rgb[0::3] = rgba[0::4]
    rgb[1::3] = rgba[1::4]
    rgb[2::3] = rgba[2::4]
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(rgb)


def read_ppm(path):
    """(width, height, RGB bytes) of a binary PPM with a maximum of 255."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(f"{path}: not a P6 PPM of maximum 255")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


class _Handler(http.server.SimpleHTTPRequestHandler):
    # Bytes a second each response is sent at; None: as fast as it goes.
    rate = None

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".json": "application/json",
        ".svg": "image/svg+xml",
        ".png": "image/png",
    }

    def log_message(self, format, *args):
        self.server.served.append(self.path)

    def end_headers(self):
        # Each load asks again, so an offline load is the service worker's.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def copyfile(self, source, outputfile):
        """The file, at RATE bytes a second when there is one: a slow
        connection, in slices of a twentieth of a second."""
        if not self.rate:
            return super().copyfile(source, outputfile)
        piece = max(1, self.rate // 20)
        while True:
            data = source.read(piece)
            if not data:
                return
            outputfile.write(data)
            outputfile.flush()
            time.sleep(piece / self.rate)


class StaticServer:
    """Serves FOLDER on 127.0.0.1 at a free port, from a thread; with RATE,
    each response at RATE bytes a second."""

    def __init__(self, folder, rate=None):
        handler_type = type("_RatedHandler", (_Handler,), {"rate": rate})
        handler = functools.partial(handler_type, directory=os.fspath(folder))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self._server.served = []
        self.port = self._server.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"
        self._thread = threading.Thread(target=self._server.serve_forever, name="static-server", daemon=True)
        self._thread.start()

    @property
    def served(self):
        """The paths asked for, in order."""
        return list(self._server.served)

    def url(self, path=""):
        return f"{self.origin}/{path.lstrip('/')}"

    def stop(self):
        """Stops serving and closes the port: from then on, nothing answers."""
        if self._thread.is_alive():
            self._server.shutdown()
            self._thread.join(DEADLINE)
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
