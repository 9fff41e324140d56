#!/usr/bin/env python3
"""Lighthouse's four category scores for the served site, its mobile run
(Lighthouse's default form factor and simulated throttling).

    lighthouse.py WEB_BUILD_DIR LIGHTHOUSE [--repeats N] [--keep DIR]

WEB_BUILD_DIR is scripts/build-web.sh's build; its site/ is served on
127.0.0.1 at a free port, gzip-encoded as a web server sends it (the
bench's download figures count the same gzip). Over plain http: Lighthouse
and the browser count 127.0.0.1 as a secure origin, as they do localhost.
LIGHTHOUSE is the pinned command (bench/lighthouse/, installed by make
bench); the browser is CHROME_PATH or Debian's chromium, headless. Prints
one line a category for bench/run.sh's table, each the median score of N
runs; exits 2 when it cannot measure.
"""

import argparse
import gzip
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import threading

CATEGORIES = (
    ("performance", "performance"),
    ("accessibility", "accessibility"),
    ("best-practices", "best practices"),
    ("seo", "SEO"),
)
# One run takes about 10 s; a browser that hangs must not hold the bench.
RUN_DEADLINE = 180
COMPRESSED = (".html", ".css", ".js", ".wasm", ".svg", ".webmanifest")


class CannotMeasure(Exception):
    pass


def log(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


class GzipHandler(http.server.SimpleHTTPRequestHandler):
    """The site's files, the text and the wasm gzip-encoded when the
    browser accepts it."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def log_message(self, format, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (wants_gzip and path.endswith(COMPRESSED) and os.path.isfile(path)):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Bytes(body)


class _Bytes:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def chrome_path():
    path = os.environ.get("CHROME_PATH") or shutil.which("chromium")
    if not path or not os.access(path, os.X_OK):
        raise CannotMeasure("no Chromium: install Debian's chromium or set CHROME_PATH")
    return path


def audit(lighthouse, url, chrome):
    flags = "--headless=new"
    # Chromium's sandbox cannot run as root; any other user keeps it.
    if os.geteuid() == 0:
        flags += " --no-sandbox"
    argv = [lighthouse, url, "--quiet", "--output=json", "--output-path=stdout",
            f"--chrome-flags={flags}"]
    try:
        done = subprocess.run(argv, capture_output=True, text=True, timeout=RUN_DEADLINE,
                              env={**os.environ, "CHROME_PATH": chrome})
    except subprocess.TimeoutExpired:
        raise CannotMeasure(f"Lighthouse took more than {RUN_DEADLINE} s")
    if done.returncode != 0:
        raise CannotMeasure(f"Lighthouse failed: {done.stderr.strip()[-500:]}")
    report = json.loads(done.stdout)
    if report.get("runtimeError"):
        raise CannotMeasure(f"Lighthouse could not load the page: {report['runtimeError']}")
    return report


def below_full(report):
    """The audits that cost a category points, for the log."""
    weighted = {ref["id"] for c in report["categories"].values() for ref in c["auditRefs"] if ref["weight"] > 0}
    return [f"{a['id']} {a['score']} {a.get('displayValue', '')}".strip()
            for a in report["audits"].values()
            if a["id"] in weighted and a.get("score") is not None and a["score"] < 1]


def main():
    parser = argparse.ArgumentParser(description="Lighthouse's mobile run on the served site.")
    parser.add_argument("web_build")
    parser.add_argument("lighthouse")
    parser.add_argument("--repeats", type=int, default=5, help="Lighthouse runs")
    parser.add_argument("--keep", help="a folder to keep the reports in")
    args = parser.parse_args()

    site = os.path.join(args.web_build, "site")
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise CannotMeasure(f"{site}/index.html is missing: build the browser edition first (make web)")
    if not os.access(args.lighthouse, os.X_OK):
        raise CannotMeasure(f"{args.lighthouse} is missing: make bench installs it")
    chrome = chrome_path()

    handler = lambda *a, **k: GzipHandler(*a, directory=site, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    scores = {key: [] for key, _ in CATEGORIES}
    try:
        for i in range(args.repeats):
            report = audit(args.lighthouse, url, chrome)
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                with open(os.path.join(args.keep, f"lighthouse_{i + 1}.json"), "w") as f:
                    json.dump(report, f)
            for key, _ in CATEGORIES:
                scores[key].append(round(report["categories"][key]["score"] * 100))
            log(f"Lighthouse {report['lighthouseVersion']} run {i + 1} of {args.repeats}: "
                + ", ".join(f"{key} {scores[key][-1]}" for key, _ in CATEGORIES)
                + "".join(f"; {line}" for line in below_full(report)))
    finally:
        server.shutdown()
        server.server_close()
    for key, name in CATEGORIES:
        print(f"Lighthouse mobile, {name}|{statistics.median(scores[key]):g}|-|least|100")


if __name__ == "__main__":
    try:
        main()
    except (CannotMeasure, json.JSONDecodeError, KeyError) as error:
        print(f"bench: Lighthouse: {error}", file=sys.stderr)
        sys.exit(2)
