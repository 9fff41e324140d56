"""A small client of WebDriver BiDi, for the browser tests in Firefox.

Starts Debian's firefox-esr headless with --remote-debugging-port=0 in a
profile of its own, reads the port it listens on from its output, and
speaks BiDi over a WebSocket (the few lines of RFC 6455 a client needs are
here). One browsing context is used; every console message and script
error of the page is kept, and so is every request URL, as devtools.py
keeps them for Chromium, so that the same cases run in both.

Only Python's standard library. Every wait has a deadline (DEADLINE
seconds unless told) and fails with what was awaited.

What Firefox over BiDi does not give, the cases leave to Chromium: touch
capability (navigator.maxTouchPoints, pointer: coarse), text composed by
an input method, network emulation, the browser's own shortcuts (zoom,
reload by key, full screen by key).
"""

import base64
import json
import math
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time

from devtools import ALT, CTRL, DEADLINE, META, SHIFT, BrowserGone, BrowserProcess, ProtocolError, Timeout

FIREFOX = "/usr/bin/firefox-esr"

# Keys by their DOM key name, as WebDriver's key values.
_KEY_VALUES = {
    "Enter": "\ue006", "Backspace": "\ue003", "Tab": "\ue004", "Escape": "\ue00c",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Insert": "\ue016", "Delete": "\ue017", "Home": "\ue011", "End": "\ue010",
    "PageUp": "\ue00e", "PageDown": "\ue00f", "Pause": "\ue00b",
    "Control": "\ue009", "Shift": "\ue008", "Alt": "\ue00a", "Meta": "\ue03d",
}
for _n in range(1, 13):
    _KEY_VALUES[f"F{_n}"] = chr(0xE031 + _n - 1)
_MODIFIER_KEYS = ((CTRL, "Control"), (ALT, "Alt"), (META, "Meta"), (SHIFT, "Shift"))

# A profile that starts quietly: no first-run pages, no updates, no
# telemetry, the page's language Brazilian Portuguese. (The remote agent
# adds its own recommended settings.)
_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "intl.accept_languages": "pt-BR",
    "media.autoplay.default": 0,
}


class WebSocket:
    """A WebSocket client on a plain TCP connection: text frames out
    (masked), text frames in, pings answered."""

    def __init__(self, host, port, path, timeout=DEADLINE):
        self._sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode("ascii")
        self._sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                            "Sec-WebSocket-Version: 13\r\n\r\n").encode("ascii"))
        head = b""
        while b"\r\n\r\n" not in head:
            part = self._sock.recv(4096)
            if not part:
                raise BrowserGone("the browser closed the WebSocket during its handshake")
            head += part
        head, self._buffer = head.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise ProtocolError(f"the WebSocket handshake failed: {head.decode(errors='replace')}")
        self._sock.settimeout(None)
        self._write_lock = threading.Lock()

    def _read(self, n):
        while len(self._buffer) < n:
            part = self._sock.recv(1 << 20)
            if not part:
                raise BrowserGone("the browser closed the WebSocket")
            self._buffer += part
        data, self._buffer = self._buffer[:n], self._buffer[n:]
        return data

    def _frame(self, opcode, payload):
        head = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload)) if n < 4096 else _mask(payload, mask)
        with self._write_lock:
            self._sock.sendall(head + mask + masked)

    def send(self, text):
        self._frame(0x1, text.encode("utf-8"))

    def receive(self):
        """The next text message; None once the other end has closed."""
        parts = []
        while True:
            first, second = self._read(2)
            opcode = first & 0x0F
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            if opcode == 0x8:
                return None
            if opcode == 0x9:
                self._frame(0xA, payload)
                continue
            if opcode in (0x1, 0x0, 0x2):
                parts.append(payload)
                if first & 0x80:
                    return b"".join(parts).decode("utf-8")

    def close(self):
        try:
            self._sock.close()
        except OSError:
            pass


def _mask(payload, mask):
    """PAYLOAD XOR the repeated MASK, fast for long messages."""
    n = len(payload)
    repeated = (mask * (n // 4 + 1))[:n]
    return (int.from_bytes(payload, "little") ^ int.from_bytes(repeated, "little")).to_bytes(n, "little")


def remote_value(value):
    """A BiDi RemoteValue as Python: primitives, arrays and objects as
    lists and dicts; anything else (nodes, windows, functions) as its
    type's name."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        number = value.get("value")
        if isinstance(number, str):
            return {"NaN": math.nan, "-0": -0.0, "Infinity": math.inf, "-Infinity": -math.inf}[number]
        return number
    if kind in ("string", "boolean"):
        return value.get("value")
    if kind == "bigint":
        return int(value.get("value"))
    if kind in ("array", "set"):
        return [remote_value(v) for v in value.get("value", [])]
    if kind in ("object", "map"):
        out = {}
        for key, item in value.get("value", []):
            out[key if isinstance(key, str) else json.dumps(remote_value(key))] = remote_value(item)
        return out
    return kind


class Browser(BrowserProcess):
    """Firefox under WebDriver BiDi, with one browsing context, offering
    what the cases use of devtools.Browser."""

    engine = "firefox"

    def __init__(self, headless=True, prefs=None, env=None):
        if not os.access(FIREFOX, os.X_OK):
            raise FileNotFoundError(FIREFOX)
        if not headless:
            raise ValueError("the Firefox cases run headless only")
        super().__init__()  # events: (method, params)
        self.profile = tempfile.mkdtemp(prefix="quindora-firefox-")
        self.log_path = os.path.join(self.profile, "firefox.log")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in {**_PREFERENCES, **(prefs or {})}.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.exit_status = None
        self._socket = None
        environment = dict(os.environ if env is None else env)
        environment["MOZ_HEADLESS"] = "1"
        self._log = open(self.log_path, "w", encoding="utf-8", errors="replace")
        # Its own process group, so that a browser that will not close is
        # ended with every process it started.
        self._process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0",
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.PIPE, env=environment,
            start_new_session=True)
        self.pid = self._process.pid
        self._port = None
        self._stderr = threading.Thread(target=self._read_stderr, name="firefox-stderr", daemon=True)
        self._stderr.start()
        try:
            port = self._await_port()
            self._socket = WebSocket("127.0.0.1", port, "/session")
            self._reader = threading.Thread(target=self._read_loop, name="bidi-reader", daemon=True)
            self._reader.start()
            session = self.send("session.new", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": True, "unhandledPromptBehavior": {"default": "ignore"}}}})
            capabilities = session.get("capabilities", {})
            self.version = {"product": f"{capabilities.get('browserName')}/{capabilities.get('browserVersion')}"}
            self.send("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent",
                                                       "browsingContext.load"]})
            self.context = self.send("browsingContext.getTree", {"maxDepth": 0})["contexts"][0]["context"]
        except BaseException:
            self.close()
            raise

    # --- the connection -----------------------------------------------------

    def _read_stderr(self):
        for raw in self._process.stderr:
            line = raw.decode("utf-8", errors="replace")
            self._log.write(line)
            self._log.flush()
            found = re.search(r"WebDriver BiDi listening on ws://[^:]+:(\d+)", line)
            if found:
                with self._cond:
                    self._port = int(found.group(1))
                    self._cond.notify_all()
        with self._cond:
            self._cond.notify_all()

    def _await_port(self, timeout=DEADLINE):
        deadline = time.monotonic() + timeout
        with self._cond:
            while self._port is None:
                if self._process.poll() is not None:
                    raise BrowserGone(f"Firefox ended (status {self._process.returncode}) before it listened")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Timeout(f"Firefox did not say where it listens in {timeout:g} s")
                self._cond.wait(min(left, 0.5))
            return self._port

    def _read_loop(self):
        try:
            while True:
                text = self._socket.receive()
                if text is None:
                    break
                message = json.loads(text)
                with self._cond:
                    if message.get("type") == "event":
                        self.events.append((message["method"], message.get("params", {})))
                        self._note(message["method"], message.get("params", {}))
                    elif "id" in message:
                        self._replies[message["id"]] = message
                    self._cond.notify_all()
        except (OSError, BrowserGone, ValueError):
            pass
        finally:
            with self._cond:
                self._gone = True
                self._cond.notify_all()

    def _note(self, method, params):
        if method == "log.entryAdded":
            where = params.get("source", {})
            if params.get("type") == "javascript":
                self.console.append(f"exception: {params.get('text')}")
            else:
                self.console.append(f"console.{params.get('method', params.get('level'))}: {params.get('text')}"
                                    + (f" ({where.get('context')})" if where.get("context") else ""))
        elif method == "network.beforeRequestSent":
            self.requests.append(params.get("request", {}).get("url", ""))

    def _post(self, method, params):
        """Sends a command; its id."""
        ident = self._new_id()
        try:
            self._socket.send(json.dumps({"id": ident, "method": method, "params": params or {}}))
        except OSError as error:
            raise BrowserGone(f"cannot send {method}: {error}") from error
        return ident

    def send(self, method, params=None, timeout=DEADLINE):
        """Sends a command and returns its result; ProtocolError when the
        browser answers with an error."""
        reply = self._reply(self._post(method, params), method, timeout)
        if reply.get("type") == "error":
            raise ProtocolError(f"{method}: {reply.get('error')} {reply.get('message', '')}".strip())
        return reply.get("result", {})

    # --- the page -----------------------------------------------------------

    def add_init_script(self, source):
        """SOURCE runs in every new document before the page's scripts."""
        self.send("script.addPreloadScript", {"functionDeclaration": "() => {\n" + source + "\n}",
                                              "contexts": [self.context]})

    def navigate(self, url, timeout=DEADLINE):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"},
                  timeout=timeout)

    def reload(self, timeout=DEADLINE):
        self.send("browsingContext.reload", {"context": self.context, "wait": "complete"}, timeout=timeout)

    def wait_loaded(self, after, timeout=DEADLINE):
        """A load of the page after the mark AFTER."""
        self.wait_event("browsingContext.load", lambda p: p.get("context") == self.context, after, timeout)

    def evaluate(self, expression, await_promise=False, timeout=DEADLINE):
        """The value of a JavaScript expression in the page."""
        result = self.send("script.evaluate", {
            "expression": expression, "target": {"context": self.context}, "awaitPromise": await_promise,
            "resultOwnership": "none",
        }, timeout=timeout)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise ProtocolError(f"{expression[:80]!r} threw: {details.get('text')}")
        return remote_value(result.get("result", {}))

    # --- input --------------------------------------------------------------

    def _keys(self, actions):
        params = {"context": self.context, "actions": [{"type": "key", "id": "keyboard", "actions": actions}]}
        if self._unawaited is not None:
            self._unawaited.append((self._post("input.performActions", params), "input.performActions"))
        else:
            self.send("input.performActions", params)

    def press(self, name, modifiers=0):
        """One key, its modifiers held around it: a DOM key name (Enter,
        F5, ArrowLeft) or a character."""
        value = _KEY_VALUES.get(name, name)
        if len(value) != 1:
            raise ValueError(f"unknown key {name!r}")
        actions = []
        held = [modifier for bit, modifier in _MODIFIER_KEYS if modifiers & bit]
        actions += [{"type": "keyDown", "value": _KEY_VALUES[m]} for m in held]
        actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        actions += [{"type": "keyUp", "value": _KEY_VALUES[m]} for m in reversed(held)]
        self._keys(actions)

    def key_down(self, name):
        """A key pressed and held."""
        self._keys([{"type": "keyDown", "value": _KEY_VALUES.get(name, name)}])

    def key_up(self, name):
        self._keys([{"type": "keyUp", "value": _KEY_VALUES.get(name, name)}])

    def type_text(self, text):
        for ch in text:
            self.press(ch)

    def insert_text(self, text):
        """TEXT as a keyboard that has its characters types it: Firefox
        takes no input method's text over BiDi."""
        self._keys([a for ch in text for a in ({"type": "keyDown", "value": ch}, {"type": "keyUp", "value": ch})])

    def _pointer(self, kind, x, y):
        """A press of pointer KIND (touch, mouse) at X, Y (CSS pixels of the
        viewport), lifted at once."""
        self.send("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": kind, "parameters": {"pointerType": kind},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)}, {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}]})
        self.send("input.releaseActions", {"context": self.context})

    def tap(self, x, y):
        self._pointer("touch", x, y)

    def click(self, x, y):
        self._pointer("mouse", x, y)

    # --- the screen ---------------------------------------------------------

    def set_viewport(self, width, height, device_scale_factor=1.0, mobile=False, touch=False):
        """The viewport in CSS pixels and its device pixel ratio (a phone's
        shape; Firefox cannot report touch over BiDi)."""
        self.send("browsingContext.setViewport", {"context": self.context,
                                                  "viewport": {"width": width, "height": height},
                                                  "devicePixelRatio": device_scale_factor})

    def screenshot(self, path):
        """The viewport as a PNG at PATH."""
        data = self.send("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # --- the end --------------------------------------------------------------

    def close(self, timeout=10.0):
        """browser.close, then the process awaited; killed with its process
        group after TIMEOUT seconds. Removes the profile."""
        if self.exit_status is None:
            if self._socket is not None and not self._gone:
                try:
                    self.send("browser.close", timeout=timeout)
                except (BrowserGone, Timeout, ProtocolError):
                    pass
            try:
                self.exit_status = self._process.wait(timeout)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(self.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                try:
                    self.exit_status = self._process.wait(timeout)
                except subprocess.TimeoutExpired:
                    self.exit_status = None
            if self._socket is not None:
                self._socket.close()
            self._stderr.join(timeout)
            self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        return self.exit_status

