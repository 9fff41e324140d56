#!/usr/bin/env python3
"""The workshop's downloads for the class (oficina.html, in Chromium or
Firefox): the guide's example course opened in it gives the course file,
the single HTML file and the SCORM 1.2 package, the page and the package's
entries byte for byte those `make web COURSE=docs/ciclo-da-agua.curso`
made (--teacher-course); the site's workshop fetches the learner's
template only once a download is asked for, the single-file workshop
nothing at all, and one served over plain HTTP (no secure context) makes
the same bytes; a course with problems downloads nothing; the downloaded
page runs from file:// to its first frame, and the package under the SCORM
run-time with the teacher's frames' ids and correct responses. The unit
case holds the page's own SHA-256 against Python's hashlib and its zip
against Python's zipfile, under node.

    workshop_download_cases.py CASE --site DIR --single FILE --teacher-course DIR
                               --replay REPLAY --picture-check PICTURE_CHECK --work DIR
                               [--runtime DIR] [--browser chromium|firefox]
    workshop_download_cases.py unit --page DIR --work DIR

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import argparse
import base64
import hashlib
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scorm_cases  # noqa: E402
from cases import EXAMPLE_COURSE, TO_FIRST_FRAME, Case  # noqa: E402
from tutor_page import BOTH, CaseFailure, Replay, missing, run_case, web_build_checks  # noqa: E402
from workshop_cases import BROKEN, STATE, _DOWNLOADS, open_workshop  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TEACHER_FRAMES = os.path.join(HERE, "courses", "ciclo-da-agua.frames.json")

# Each download so far as {name, data (base64)}.
_DOWNLOADED = """Promise.all(window.downloads.map((d) => d.blob.arrayBuffer().then((buffer) => {
  const bytes = new Uint8Array(buffer);
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  return {name: d.name, data: btoa(binary)};
})))"""


def expected(forms):
    """What make web made of a course in FORMS: its page and its package's entries."""
    with open(os.path.join(forms, "quindora.html"), "rb") as f:
        page = f.read()
    with zipfile.ZipFile(os.path.join(forms, "quindora-scorm.zip")) as z:
        entries = [(i.filename, z.read(i)) for i in z.infolist()]
    return page, entries


def click_download(c, button, count):
    c.browser.evaluate(f"document.getElementById({json.dumps(button)}).click(), true")
    c.browser.wait_for(f"window.downloads.length === {count} || "
                       "document.getElementById('take-status').textContent.startsWith('Não foi')",
                       what=f"the download of #{button}")
    status = c.browser.evaluate("document.getElementById('take-status').textContent")
    if c.browser.evaluate("window.downloads.length") != count:
        raise CaseFailure(f"#{button} downloaded nothing; the page says {status!r}")
    return status


def take_example(c, url, what):
    """The workshop at URL with the example course opened: a course with
    problems first, which downloads nothing; then the three downloads,
    {name: bytes}. The learner's template is asked for only at the first."""
    opened = len(c.browser.requests)
    open_workshop(c, url)
    c.browser.evaluate(_DOWNLOADS)
    c.browser.evaluate("(() => { const t = document.getElementById('text'); t.value = "
                       f"{json.dumps(chr(10).join(BROKEN))}; t.dispatchEvent(new Event('input')); return true; }})()")
    c.browser.evaluate("document.getElementById('download-package').click(), true")
    c.browser.wait_for("document.getElementById('take-status').textContent.includes('problemas')",
                       what=f"{what}: the word that the course has problems")
    if c.browser.evaluate("window.downloads.length"):
        raise CaseFailure(f"{what}: a course with problems was downloaded")
    # Its course file all the same, named after the title the page has
    # checked; the word of the click before replaced by its own.
    c.browser.wait_for(f"{STATE}.problems.length > 0", what=f"{what}: the broken course checked")
    status = click_download(c, "download", 1)
    if not status.startswith("Pronto: as-plantas-e-a-luz.curso") or "problemas" in status:
        raise CaseFailure(f"{what}: the broken course's file downloaded, the page says {status!r}")
    c.browser.evaluate("window.downloads = [], true")
    # The page asks for it by its digest (the worker's store, by its name alone).
    asked = [url for url in c.browser.requests[opened:] if "learner_template.json?v=" in url]
    if asked:
        raise CaseFailure(f"{what}: the learner's template was fetched before a download was made: {asked}")
    c.browser.evaluate("document.getElementById('example').click(), true")
    c.browser.wait_for(f"{STATE}.summary.startsWith('O curso está certo')", what=f"{what}: the example checked")
    before = len(c.browser.requests)
    print(f"  {what}: {click_download(c, 'download', 1)}")
    print(f"  {what}: {click_download(c, 'download-single', 2)}")
    print(f"  {what}: {click_download(c, 'download-package', 3)}")
    made = {d["name"]: base64.b64decode(d["data"]) for d in c.browser.evaluate(_DOWNLOADED, await_promise=True)}
    print(f"  {what}: downloaded {', '.join(f'{name} ({len(data)} bytes)' for name, data in made.items())}")
    return made, c.browser.requests[before:]


def check_same(made, args, what, course_file=EXAMPLE_COURSE, forms=None):
    """The three downloads against COURSE_FILE (the example course) and
    make web's forms of it in FORMS (--teacher-course's)."""
    forms = forms or args.teacher_course
    page, entries = expected(forms)
    with open(course_file, "rb") as f:
        course = f.read()
    stem = os.path.basename(course_file)[:-len(".curso")]
    names = [f"{stem}.curso", f"{stem}.html", f"{stem}-scorm.zip"]
    if sorted(made) != sorted(names):
        raise CaseFailure(f"{what}: the downloads are named {sorted(made)}, not {names}")
    if made[names[0]] != course:
        raise CaseFailure(f"{what}: the course file downloaded is not {course_file}")
    if made[names[1]] != page:
        raise CaseFailure(f"{what}: the page downloaded ({len(made[names[1]])} bytes) is not make web's "
                          f"({len(page)} bytes)")
    with zipfile.ZipFile(io.BytesIO(made[names[2]])) as z:
        if z.testzip() is not None:
            raise CaseFailure(f"{what}: the package's entry {z.testzip()} does not match its CRC")
        got = [(i.filename, z.read(i)) for i in z.infolist()]
    if [n for n, _ in got] != [n for n, _ in entries]:
        raise CaseFailure(f"{what}: the package holds {[n for n, _ in got]}, make web's {[n for n, _ in entries]}")
    for (name, data), (_, want) in zip(got, entries):
        if data != want:
            raise CaseFailure(f"{what}: the package's {name} is not make web's")
    # One writer of the zip for both: the whole zip is make web's too.
    with open(os.path.join(forms, "quindora-scorm.zip"), "rb") as f:
        if made[names[2]] != f.read():
            raise CaseFailure(f"{what}: the package's entries are make web's, but not the zip")
    print(f"  {what}: the page, the package's entries {[n for n, _ in got]} and the zip are make web's, byte for byte")


def downloads(args):
    """From the site (the template fetched at the first download, the same
    bytes as make web) and from the single file at file:// (no request at
    all); the downloaded page runs from file:// to its first frame."""
    c = Case(args)
    try:
        made, asked = take_example(c, c.server.url("oficina.html"), "the site's workshop")
        if not any("learner_template.json?v=" in url for url in asked):
            raise CaseFailure(f"the site's workshop made its downloads without its template: {asked}")
        check_same(made, args, "the site's workshop")
        single = "file://" + os.path.join(os.path.dirname(os.path.abspath(args.single)), "oficina.html")
        made, asked = take_example(c, single, "the single-file workshop")
        if [url for url in asked if not url.startswith(("data:", "blob:"))]:
            raise CaseFailure(f"the single-file workshop made requests for its downloads: {asked}")
        check_same(made, args, "the single-file workshop")
        page = os.path.join(args.work, "ciclo-da-agua.html")
        with open(page, "wb") as f:
            f.write(made["ciclo-da-agua.html"])
        c.replay = c.page.replay = Replay(args.replay, os.path.join(args.work, "example"), course=EXAMPLE_COURSE)
        c.page.open("file://" + page)
        c.credits()
        c.steps(TO_FIRST_FRAME)
        print("  the downloaded page runs from file:// to its first frame")
    finally:
        problems = c.close()
    return problems


def insecure_site(args):
    """Served over plain HTTP from a school's server (by name, here mapped
    to this one), where the browser gives no crypto.subtle: the same bytes
    (Chromium: its host rules)."""
    c = Case(args, chromium_args=("--host-resolver-rules=MAP escola.test 127.0.0.1",))
    try:
        url = c.server.url("oficina.html").replace("127.0.0.1", "escola.test")
        c.origin = (c.origin, url.rsplit("/", 1)[0])
        open_workshop(c, url)
        context = c.browser.evaluate("({secure: isSecureContext, subtle: !!(window.crypto && crypto.subtle)})")
        print(f"  over HTTP from escola.test: {context}")
        if context["secure"]:
            raise CaseFailure(f"the workshop over HTTP from escola.test is a secure context: {context}")
        made, _ = take_example(c, url, "over HTTP from escola.test")
        check_same(made, args, "over HTTP from escola.test")
    finally:
        problems = c.close()
    return problems


def scorm_package(args):
    """The package downloaded from the workshop in the player of the SCORM
    cases (Chromium), whole, with a wrong and an alternate first reply:
    each interaction has the teacher's frame's id and correct responses."""
    if not (args.runtime and os.path.isfile(os.path.join(args.runtime, scorm_cases.RUNTIME_SCRIPT))):
        missing("the npm package scorm-again", "browser.scorm_runtime installs it with npm from the registry")
    c = Case(args)
    try:
        made, _ = take_example(c, c.server.url("oficina.html"), "the site's workshop")
    finally:
        problems = c.close()
    if problems:
        return problems
    package = os.path.join(args.work, "ciclo-da-agua-scorm.zip")
    with open(package, "wb") as f:
        f.write(made["ciclo-da-agua-scorm.zip"])
    single = os.path.join(args.work, "ciclo-da-agua.html")
    with open(single, "wb") as f:
        f.write(made["ciclo-da-agua.html"])
    run = argparse.Namespace(package=package, single=single, site=args.site, frames=TEACHER_FRAMES,
                             runtime=args.runtime, work=os.path.join(args.work, "platform"))
    os.makedirs(run.work, exist_ok=True)
    return scorm_cases.teacher_course(run)


# SHA-256 and the zip of the workshop's own scripts, run as the workshop runs them.
_NODE_UNIT = """
const fs = require('fs'), path = require('path'), vm = require('vm');
const page = process.argv[1];
const source = ['sha256.js', 'stored_zip.js'].map((n) => fs.readFileSync(path.join(page, n), 'utf8')).join('\\n');
const {sha256, storedZip} = vm.runInThisContext(`(() => {\\n'use strict';\\n${source}\\nreturn {sha256, storedZip};\\n})()`);
const inputs = JSON.parse(fs.readFileSync(0, 'utf8')).map((b) => Buffer.from(b, 'base64'));
const zip = storedZip(inputs.map((bytes, n) => ({name: `entry-${n}.bin`, bytes})));
process.stdout.write(JSON.stringify({digests: inputs.map((b) => Buffer.from(sha256(b)).toString('hex')),
                                     zip: Buffer.from(zip).toString('base64')}));
"""


def unit(args):
    """SHA-256 against hashlib on the lengths where its padding changes
    (55, 56, 64 bytes; an empty input; a block and more), and UTF-8 text;
    the zip of those inputs read back by zipfile, entry for entry."""
    node = shutil.which("node") or shutil.which("nodejs")
    if node is None:
        missing("node", "install the Debian package nodejs")
    inputs = [b"", b"abc", b"a" * 55, b"b" * 56, b"c" * 63, b"d" * 64, b"e" * 65, bytes(range(256)) * 5,
              "Ação, coração e pão: ç é ã — água".encode("utf-8")]
    run = subprocess.run([node, "-e", _NODE_UNIT, args.page], capture_output=True, timeout=120,
                         input=json.dumps([base64.b64encode(b).decode("ascii") for b in inputs]).encode("ascii"))
    if run.returncode != 0:
        raise CaseFailure(f"node failed: {run.stderr.decode('utf-8', 'replace')}")
    got = json.loads(run.stdout)
    problems = []
    for data, digest in zip(inputs, got["digests"]):
        if digest != hashlib.sha256(data).hexdigest():
            problems.append(f"SHA-256 of {len(data)} bytes is {digest}, not {hashlib.sha256(data).hexdigest()}")
    print(f"  SHA-256 of {[len(b) for b in inputs]} bytes checked against hashlib")
    zipped = base64.b64decode(got["zip"])
    with open(os.path.join(args.work, "unit.zip"), "wb") as f:
        f.write(zipped)
    with zipfile.ZipFile(io.BytesIO(zipped)) as z:
        if z.testzip() is not None:
            problems.append(f"the zip's entry {z.testzip()} does not match its CRC")
        infos = z.infolist()
        entries = [(i.filename, z.read(i)) for i in infos]
        if entries != [(f"entry-{n}.bin", b) for n, b in enumerate(inputs)]:
            problems.append(f"zipfile reads {[(n, len(d)) for n, d in entries]} from the zip")
        if any(i.compress_type != zipfile.ZIP_STORED or i.date_time != (1980, 1, 1, 0, 0, 0) or
               (i.external_attr >> 16) != 0o100644 for i in infos):
            problems.append(f"not stored, dated 1980-01-01 and rw-r--r--: "
                            f"{[(i.compress_type, i.date_time, oct(i.external_attr >> 16)) for i in infos]}")
        # zipfile trusts the central directory: each local header must say the same.
        for i in infos:
            local = struct.unpack_from("<IHHHHHIIIHH", zipped, i.header_offset)
            name = zipped[i.header_offset + 30:i.header_offset + 30 + local[9]].decode("ascii")
            if local[0] != 0x04034b50 or local[3:9] != (i.compress_type, 0, 0x21, i.CRC, i.compress_size,
                                                        i.file_size) or name != i.filename or local[10]:
                problems.append(f"the local header of {i.filename} is {local} {name!r}, not the central directory's")
    print(f"  the zip of {len(inputs)} entries ({len(zipped)} bytes) read back by zipfile")
    for problem in problems:
        print(f"FAIL: {problem}")
    return problems


CASES = {"downloads": (downloads, BOTH), "insecure_site": (insecure_site, ("chromium",)),
         "scorm_package": (scorm_package, BOTH)}


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "unit":
        parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
        parser.add_argument("case", choices=["unit"])
        parser.add_argument("--page", required=True)
        parser.add_argument("--work", required=True)
        args = parser.parse_args()
        return run_case("unit", unit, args, "node")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("--site", "--single", "--teacher-course", "--replay", "--picture-check", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--runtime")
    parser.add_argument("--browser", choices=BOTH, default="chromium")
    parser.add_argument("--shots")
    args = parser.parse_args()
    case, engines = CASES[args.case]
    if args.browser not in engines:
        print(f"FAIL: {args.case} runs in {', '.join(engines)} only")
        return 1
    web_build_checks(args.browser, [os.path.join(args.site, "oficina.html"),
                                    os.path.join(os.path.dirname(args.single), "oficina.html"),
                                    os.path.join(args.teacher_course, "quindora-scorm.zip")])
    return run_case(args.case, case, args, args.browser)


if __name__ == "__main__":
    sys.exit(main())
