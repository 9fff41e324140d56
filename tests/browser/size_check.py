#!/usr/bin/env python3
"""The browser edition's sizes against their goals, from the web build:
the wasm's bytes, and the learner's download, gzip -9 as a server sends it,
of the shipped course's forms. Sizes are stable, so they are checked here;
times stay in the bench (make bench).

    size_check.py WEB_BUILD

The learner's download of the site is what the course page loads and its
worker stores for every learner: the worker's own list (FILES in
service_worker.js, "./" being index.html) and the worker itself. The
teacher's pages, the workshop (oficina.*) and the guide (guia.html,
guide.css), must not be in that list: the worker stores them once they are
opened. Of the single file, the file. Prints every figure with
its goal, then exits 1 when one is over.
"""
import json
import os
import re
import subprocess
import sys

KIB = 1024
WASM_GOAL = 128 * KIB
SITE_GOAL = 80 * KIB
SINGLE_GOAL = 90 * KIB


def gzip_size(path):
    with open(path, "rb") as f:
        return len(subprocess.run(["gzip", "-9c"], stdin=f, capture_output=True, check=True).stdout)


def stored_files(site, group="FILES"):
    """A list of the worker's: what it stores for every learner (FILES), or
    a teacher's page's files, stored once it is opened (WORKSHOP, GUIDE)."""
    with open(os.path.join(site, "service_worker.js"), encoding="utf-8") as f:
        found = re.search(r"\b" + group + r"\s*=\s*(\[[^\]]*\])", f.read())
    if not found:
        sys.exit(f"FAIL: {site}/service_worker.js has no list of files ({group} = [...])")
    return json.loads(found.group(1))


def learner_files(site):
    """The names of the site's files a learner downloads (the bench counts
    the same)."""
    stored = stored_files(site)
    return sorted({"index.html" if name == "./" else name for name in stored} | {"service_worker.js"})


def main():
    build = sys.argv[1]
    site = os.path.join(build, "site")
    single = os.path.join(build, "quindora.html")
    for path in (os.path.join(site, "index.html"), os.path.join(site, "quindora.wasm"), single):
        if not os.path.isfile(path):
            print(f"FAIL: {path} is missing: the web build (browser.web_build) did not make it")
            return 1
    failed = []
    names = learner_files(site)
    pages = {group: stored_files(site, group) for group in ("WORKSHOP", "GUIDE")}
    teachers = [name for name in names if name.startswith("oficina.") or name in pages["WORKSHOP"] + pages["GUIDE"]]
    if teachers:
        failed.append(f"the worker stores the teacher's {', '.join(teachers)} for every learner")
    print("The learner's download of the site, gzip -9 (bytes):")
    total = 0
    for name in names:
        size = gzip_size(os.path.join(site, name))
        total += size
        print(f"  {size:8,d}  {name}")
    print(f"  {total:8,d}  in all ({total / KIB:.1f} KiB)")

    wasm = os.path.getsize(os.path.join(site, "quindora.wasm"))
    figures = [
        ("quindora.wasm (bytes)", wasm, WASM_GOAL),
        ("the site, learner's download, gzip -9 (bytes)", total, SITE_GOAL),
        ("quindora.html, gzip -9 (bytes)", gzip_size(single), SINGLE_GOAL),
    ]
    print()
    for what, size, goal in figures:
        over = size > goal
        print(f"{what:48} {size:9,d}  goal <= {goal:,d} ({goal // KIB} KiB)  {'FAIL' if over else 'pass'}")
        if over:
            failed.append(f"{what}: {size:,d} over {goal:,d}")
    for what, group in (("the workshop's own", "WORKSHOP"), ("the guide's", "GUIDE")):
        own = pages[group]
        if own:
            size = sum(gzip_size(os.path.join(site, n)) for n in own)
            print(f"({what} {', '.join(own)}, stored once it is opened: {size:,d} bytes gzip -9)")
    for line in failed:
        print(f"FAIL: {line}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
