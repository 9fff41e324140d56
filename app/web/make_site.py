#!/usr/bin/env python3
"""Makes the browser edition's three forms from the program and the page.

  make_site.py --program DIR --page DIR --icon SVG --icon-png PNG --guide MARKDOWN
               --course FRAMES --course-file COURSE [--subject TEXT]
               --site DIR --single FILE --package ZIP
               --workshop FILE --example COURSE --shipped-course COURSE [--node NODE]

DIR of --program holds quindora.js and quindora.wasm; --page the page's own
files (index.html, page.css, browser_check.js, load_check.js, the page's
modules PAGE_MODULES, the SCORM client's modules SCORM_CLIENT,
service_worker.js, manifest.webmanifest, guide.html, guide.css,
scorm/imsmanifest.xml); FRAMES is what the course's build writes of the
course (course_frames.json: its title, each frame's [id, answer, alternate
or ""] in table order, each label's id); COURSE the course file itself,
which the program reads: the site fetches it, the single file and the
package hold it as data. The texts that name the subject say TEXT, or else
the course's title (by learner_forms.js's rule).
Every form ships in its head the wasm's start, page_early.js (in ES5
too: the site fetches and compiles the wasm from there, the single file
inflates and compiles its own), the browser check, browser_check.js in
ES5 that any browser parses, and the load check, load_check.js (where the
page's script did not come), inline at the body's end, and one script:
the page's modules (PAGE_MODULES in their order, in one function's scope),
in the single file the SCORM client's modules with the course (SCORM_CLIENT, in one function's scope too; the site is never a package's page), and the program. The site is the page, its
style, that script, the wasm, the manifest and icons, the teacher's guide
as a page of its own (guia.html, from --guide's Markdown through
python3-markdown), with a service worker that stores them for offline use
(the guide's page, the teacher's, once it is opened);
the single file holds it all (the wasm deflated in base64, the guide as a section
shown at #guia), its inline scripts and style allowed by their hashes; the
package is the single file with its SCORM 1.2 manifest, for a learning
platform, a zip of stored entries. The single file and the package are
made in two steps: the learner's template, all of them but what depends
on the course (learner_template), then the course filled in by
learner_forms.js, run under NODE (learner_forms_node.js) as the workshop
runs it in the browser: the workshop's downloads are the same bytes. The
teacher's workshop (oficina.html, WORKSHOP_MODULES), where a
course file is written and checked by the program's own reader, is a page
of the site, stored by its worker once it is opened, and a single file of its own (--workshop)
beside the single file; it opens the guide's example (--example) and the
shipped course (--shipped-course) on request, and downloads the course's
single file and package, filled into the learner's template (the site's
workshop fetches it, learner_template.json, at its first download; the
single-file workshop holds it, and fills in its own wasm).
"""
import argparse
import base64
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = content.encode("utf-8") if isinstance(content, str) else content
    # Written only when changed, so that a server's caches and a build's
    # timestamps see no change that is not one.
    if os.path.exists(path) and read(path, "rb") == data:
        return
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


# Nothing but the page's own files and its inline browser check (by its
# hash); the program compiles its wasm.
SITE_POLICY = ("default-src 'none'; script-src 'self' {early} {check} 'wasm-unsafe-eval'; style-src 'self'; "
               "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
               "base-uri 'none'; form-action 'none'")


# The guide's page: its style, its icon, nothing else.
GUIDE_POLICY = "default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'"


def guide_html(path, pictures=True):
    """The guide's Markdown as HTML, by Debian's python3-markdown (its
    lists numbered from where the guide numbers them). Its pictures are
    files beside it (guide_pictures); without PICTURES (the single file,
    whose every byte each learner loads), each is its description instead,
    with where to see it."""
    try:
        import markdown
    except ImportError:
        sys.exit("make_site.py: the teacher's guide needs Python's markdown module: "
                 "install the Debian package python3-markdown (" + sys.executable + " runs this)")
    text = markdown.markdown(read(path), output_format="html", extensions=["sane_lists"])
    if not pictures:
        text = re.sub(r'<img alt="([^"]*)" src="[\w.-]+\.png" ?/?>',
                      r"<em>A foto que o guia do site (guia.html) mostra aqui:</em> \1", text)
    return text


def guide_pictures(path):
    """The names of the PNG pictures the guide shows, files beside it."""
    names = sorted(set(re.findall(r"\]\(([\w.-]+\.png)\)", read(path))))
    for name in names:
        if not os.path.isfile(os.path.join(os.path.dirname(path), name)):
            sys.exit(f"make_site.py: the guide shows {name}, which is not beside it")
    return names


def fill(template, **fields):
    for name, value in fields.items():
        marker = "@" + name.upper() + "@"
        if marker not in template:
            sys.exit("make_site.py: the page has no " + marker)
        template = template.replace(marker, value)
    return template


# The course tolerates 10 % of its frames wrong at their first reply: the
# score (the share right, rounded down) from which an attempt in a learning
# platform is passed, in the package's manifest and in scorm_attempt.js alike.
MASTERY_SCORE = 90


def course_data(path):
    """{title, frames: [[id, answer, alternate or ''], ...] in table order,
    labels: {label: id}}, as the course's build wrote them."""
    return json.loads(read(path))


def script_json(value):
    """VALUE as JSON that an inline script may hold."""
    return json.dumps(value, ensure_ascii=False).replace("<", "\\u003c")


def shipped(script):
    """A script as the page ships it: without its lines of comment, which
    are its readers', not the browser's, and minified."""
    return minified("".join(line for line in script.splitlines(keepends=True) if not line.lstrip().startswith("//")))


def page_style(args, name):
    """The style sheet NAME of the page's folder, after the program's key
    box and live region (unseen.css), which every page that runs the
    program has."""
    return read(os.path.join(args.page, "unseen.css")) + "\n" + read(os.path.join(args.page, name))


def shipped_style(style):
    """A style sheet as the page ships it: without its comments, which are
    its readers' (the page's own style holds no "/*" in a string)."""
    if '"/*' in style or "'/*" in style:
        sys.exit("make_site.py: a style holds a string with /*, which shipped_style would cut")
    return re.sub(r"/\*.*?\*/\n?", "", style, flags=re.S)


def shipped_with(script, **values):
    """SCRIPT shipped with each @NAME@ of VALUES filled in after it is
    minified: the minifier sees a name there, and the data is left as it
    is given (the minifier would write a JSON string's escaped "<" back)."""
    for name in values:
        marker = "@" + name.upper() + "@"
        if script.count(marker) != 1:
            sys.exit("make_site.py: the script holds " + marker + " " + str(script.count(marker)) + " times, not once")
        script = script.replace(marker, "QUINDORA_MARK_" + name.upper())
    script = shipped(script)
    for name, value in values.items():
        stand_in = "QUINDORA_MARK_" + name.upper()
        if script.count(stand_in) != 1:
            sys.exit("make_site.py: the minifier left " + stand_in + " " + str(script.count(stand_in)) + " times")
        script = script.replace(stand_in, value)
    return script


def minified(script):
    """SCRIPT through the browser edition's minifier (minify_script.sh)."""
    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "minify_script.sh")
    done = subprocess.run([tool], input=script, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("make_site.py: the script could not be minified: " + done.stderr.strip()[-500:])
    return done.stdout


# The SCORM client's modules, in the order they are read, in one scope.
SCORM_CLIENT = ["scorm_platform.js", "scorm_suspend_data.js", "scorm_interactions.js", "scorm_attempt.js",
                "scorm_lines.js", "scorm_client.js", "scorm_start.js"]


# The page's modules, each a file of one job, in the order they are
# defined in; the last starts the others.
PAGE_MODULES = ["page_loading.js", "page_layout.js", "page_titles.js", "page_taps.js", "page_ended.js",
                "page_guide.js", "page_course.js", "page_start.js"]


def tagged(name, content):
    """NAME as the page asks for it: with its content's digest, so that a
    browser's own cache never gives a page the file of another version."""
    data = content.encode("utf-8") if isinstance(content, str) else content
    return name + "?v=" + hashlib.sha256(data).hexdigest()[:16]


_deflated = {}


def deflated_wasm(wasm):
    """The program's wasm as a single file carries it: zlib-deflated, in
    base64 (page_early.js inflates it). Deflated by Debian's zopfli, a
    twentieth smaller than zlib's best, in a second, once for each wasm:
    the learner's forms and the workshop's downloads hold the same bytes."""
    if wasm not in _deflated:
        if shutil.which("zopfli") is None:
            sys.exit("make_site.py: zopfli, which deflates the single file's wasm, is missing: "
                     "install the Debian package zopfli (scripts/install-deps.sh --web)")
        # zopfli reads a file (of a size it knows), not a pipe.
        with tempfile.NamedTemporaryFile(suffix=".wasm") as raw:
            raw.write(wasm)
            raw.flush()
            done = subprocess.run(["zopfli", "--zlib", "-c", raw.name], capture_output=True)
        try:
            inflated = zlib.decompress(done.stdout)
        except zlib.error:
            inflated = None
        if done.returncode != 0 or inflated != wasm:
            sys.exit("make_site.py: zopfli did not deflate the wasm: " + done.stderr.decode("utf-8", "replace")[-500:])
        _deflated[wasm] = base64.b64encode(done.stdout).decode("ascii")
    return _deflated[wasm]


def early_script(args, wasm=None, wasm_file=None, packed=None, keep=False):
    """The wasm's way into a page, page_early.js, inline in its head: on
    the site its address (WASM_FILE), to fetch, and the course's; in a
    single file the wasm itself (WASM), zlib-deflated in base64, which the
    browser's DecompressionStream inflates, or page_inflate.js where it has
    none. PACKED puts that data's text (a marker) in instead of the wasm's;
    KEEP leaves the data on the page for the workshop's downloads."""
    if wasm_file is not None:
        given, inflater = {"file": wasm_file, "course": os.path.basename(args.course_file)}, ""
    else:
        given = {"deflated": packed if packed is not None else deflated_wasm(wasm)}
        if keep:
            given["keep"] = True
        inflater = read(os.path.join(args.page, "page_inflate.js"))
    # Its markers are ES5 as they stand, a string and a comment, so that
    # the file parses as any browser reads it.
    script = read(os.path.join(args.page, "page_early.js"))
    for marker, value in (("'@WASM@'", json.dumps(given)), ("// @INFLATE@", inflater)):
        if marker not in script:
            sys.exit("make_site.py: page_early.js has no " + marker)
        script = script.replace(marker, value)
    script = shipped(script)
    if "</script" in script.lower():
        sys.exit("make_site.py: an inline script may not hold a closing tag")
    return script


def page_script(args, course, frames=None, labels=None):
    """The page's own script: the program's Module, the page's modules in
    one function's scope, then, given FRAMES and LABELS, the SCORM client
    with the course (COURSE, FRAMES and LABELS: their JSON, or the
    learner's template's markers). The site has no client: a learning
    platform plays the package, whose one page is the single file. The
    wasm is on its way from the head (early_script)."""
    script = "var Module = typeof Module === 'object' ? Module : {};\n"
    modules = "".join(read(os.path.join(args.page, name)) for name in PAGE_MODULES)
    script += "(() => {\n'use strict';\n" + modules + "})();\n"
    if frames is None:
        return shipped_with(script, course=course)
    scorm = fill("(function () {\n'use strict';\n" +
                 "\n".join(read(os.path.join(args.page, name)) for name in SCORM_CLIENT) + "})();\n",
                 mastery_score=str(MASTERY_SCORE))
    return shipped_with(script + scorm, course=course, frames=frames, labels=labels)


# The workshop's modules, in the order they are defined in; the last starts
# the others.
WORKSHOP_MODULES = ["oficina_check.js", "oficina_editor.js", "oficina_store.js", "oficina_problems.js",
                    "oficina_files.js", "oficina_try.js", "sha256.js", "stored_zip.js", "learner_forms.js",
                    "oficina_package.js", "oficina_start.js"]


# The workshop's page: its own files, the wasm and its own inline nothing.
WORKSHOP_POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
                   "connect-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")


def workshop(args, program_js, learner, wasm=None):
    """The workshop in both forms: {name: content} of its files in the site
    (WASM None), or the whole page as one file (the wasm inside). LEARNER
    is the learner's template as the workshop takes it: in the site, where
    to fetch it (with the wasm's data) once a download is asked for; in the
    single file, the template itself, which it fills with its own wasm."""
    examples = {key: {"name": os.path.basename(path), "text": read(path)}
                for key, path in (("example", args.example), ("shipped", args.shipped_course))}
    script = "var Module = typeof Module === 'object' ? Module : {};\n"
    modules = "".join(read(os.path.join(args.page, name)) for name in WORKSHOP_MODULES)
    script = shipped_with(script + "(() => {\n'use strict';\n" + modules + "})();\n",
                          examples=script_json(examples), learner_template=script_json(learner)) + "\n" + program_js
    page = read(os.path.join(args.page, "oficina.html"))
    style = page_style(args, "oficina.css")
    if wasm is None:
        return {"oficina.js": script, "oficina.css": style, "oficina.html": fill(
            page, policy=WORKSHOP_POLICY, edition="site",
            head='<link rel="icon" href="icon.svg" type="image/svg+xml">\n<link rel="stylesheet" href="oficina.css">',
            head_scripts='<script src="oficina.js" defer></script>', scripts="", guide_href="guia.html")}
    for text in (script, style):
        if "</script" in text.lower() or "</style" in text.lower():
            sys.exit("make_site.py: an inline script or style may not hold a closing tag")
    icon = base64.b64encode(read(args.icon, "rb")).decode("ascii")
    early = early_script(args, wasm, keep=True)
    policy = ("default-src 'none'; script-src " + digest(early) + " " + digest(script) +
              " 'wasm-unsafe-eval'; style-src " + digest(style) + "; img-src data:; base-uri 'none'; form-action 'none'")
    return fill(page, policy=policy, edition="single",
                head='<link rel="icon" href="data:image/svg+xml;base64,' + icon + '">\n<style>' + style + '</style>',
                head_scripts="<script>" + early + "</script>", scripts="<script>" + script + "</script>",
                guide_href="quindora.html#guia")


def make_site(args, page, program_js, wasm, subject, template):
    """The site's files, with SUBJECT (what the course is about, as the
    learner's forms said it) and the learner's TEMPLATE for the workshop."""
    site = args.site
    course = read(args.course_file, "rb")
    files = {
        "page.css": shipped_style(page_style(args, "page.css")),
        "manifest.webmanifest": fill(read(os.path.join(args.page, "manifest.webmanifest")),
                                     subject=json.dumps(subject, ensure_ascii=False)[1:-1]),
        # One script, the page's part first. (The wasm is on its way from
        # the head, and the browser check is inline and runs before it.)
        # The site fetches its course from its own folder.
        "quindora.js": page_script(args, script_json({"name": os.path.basename(args.course_file)})) + "\n" + program_js,
        "quindora.wasm": wasm,
        "icon.svg": read(args.icon, "rb"),
        "icon.png": read(args.icon_png, "rb"),
        os.path.basename(args.course_file): course,
        # The workshop's downloads are made of it (with the wasm's data).
        "learner_template.json": script_json(dict(template, wasm=deflated_wasm(wasm))),
    }
    check = inline_check(args)
    early = early_script(args, wasm_file=tagged("quindora.wasm", wasm))
    files["index.html"] = fill(
        page,
        subject=html.escape(subject),
        policy=SITE_POLICY.format(early=digest(early), check=digest(check)),
        edition="site",
        # Before the style, which an inline script would wait for.
        early_script="<script>" + early + "</script>",
        # The page's script asked for with the style, from the head.
        head='<link rel="manifest" href="manifest.webmanifest">\n'
             '<link rel="icon" href="icon.svg" type="image/svg+xml">\n'
             '<link rel="stylesheet" href="' + tagged("page.css", files["page.css"]) + '">\n'
             '<link rel="preload" href="' + tagged("quindora.js", files["quindora.js"]) + '" as="script">',
        # At the body's end, as the single file's, not deferred: it runs as
        # soon as it is there, not after a first frame of the loading line.
        head_scripts="",
        scripts="<script>" + check + '</script>\n<script src="' + tagged("quindora.js", files["quindora.js"]) +
                '"></script>',
        guide_href="guia.html")
    files["guide.css"] = shipped_style(read(os.path.join(args.page, "guide.css")))
    files["guia.html"] = fill(
        read(os.path.join(args.page, "guide.html")),
        policy=GUIDE_POLICY,
        head='<link rel="icon" href="icon.svg" type="image/svg+xml">\n<link rel="stylesheet" href="guide.css">',
        guide=guide_html(args.guide) + '\n<p class="guide-back"><a href="./">Voltar ao Quindora</a></p>')
    # The workshop's files and the learner's template its downloads are made
    # of; the guide's page, style and pictures: the teacher's, stored once
    # opened, not for every learner.
    workshop_files = workshop(args, program_js,
                              {"url": tagged("learner_template.json", files["learner_template.json"])})
    workshop_files["learner_template.json"] = files.pop("learner_template.json")
    files.update(workshop_files)
    # The page first: a store that holds it holds the guide.
    guide_files = ["guia.html", "guide.css"] + guide_pictures(args.guide)
    for name in guide_files[2:]:
        files[name] = read(os.path.join(os.path.dirname(args.guide), name), "rb")
    version = hashlib.sha256()
    for name in sorted(files):
        content = files[name]
        version.update(name.encode("utf-8"))
        version.update(content.encode("utf-8") if isinstance(content, str) else content)
    # Every learner's visit stores the course's files; the teacher's pages
    # (the workshop, the guide) are stored once opened.
    stored = ["./"] + sorted(files.keys() - workshop_files.keys() - set(guide_files))
    files["service_worker.js"] = shipped_with(read(os.path.join(args.page, "service_worker.js")),
                                              version=version.hexdigest()[:16], files=json.dumps(stored),
                                              workshop=json.dumps(sorted(workshop_files)),
                                              guide=json.dumps(guide_files))
    if os.path.isdir(site):
        for name in os.listdir(site):
            if name not in files:
                path = os.path.join(site, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    for name, content in files.items():
        write(os.path.join(site, name), content)


def inline_check(args):
    """browser_check.js then load_check.js, inline at the body's end: they
    run before the page's script, cost no request, and say what they
    must where the page's own script did not come."""
    check = "".join(shipped(read(os.path.join(args.page, name))) for name in ("browser_check.js", "load_check.js"))
    if "</script" in check.lower():
        sys.exit("make_site.py: an inline script may not hold a closing tag")
    return check


# The markers the learner's template keeps, for learner_forms.js to fill:
# the page's (the manifest has @SUBJECT@ too), the script's.
PAGE_MARKERS = ("@SUBJECT@", "@EARLY_DIGEST@", "@EARLY@", "@SCRIPT_DIGEST@", "@SCRIPT@")
SCRIPT_MARKERS = ("@COURSE@", "@FRAMES@", "@LABELS@")
# The head's script, with the wasm's data (deflated, in base64).
EARLY_MARKERS = ("@WASM@",)


def learner_template(args, page, program_js, wasm):
    """The learner's single file and package, less what depends on the
    course: {page, early, script, manifest, page_name}, whose markers
    learner_forms.js fills (for make web, under node; in the workshop, in
    the browser). The wasm's data is not in it."""
    check = inline_check(args)
    early = early_script(args, packed="@WASM@")
    script = page_script(args, "@COURSE@", "@FRAMES@", "@LABELS@") + "\n" + program_js
    style = shipped_style(page_style(args, "page.css") + "\n" +
                          read(os.path.join(args.page, "guide.css")))
    for text in (script, style):
        if "</script" in text.lower() or "</style" in text.lower():
            sys.exit("make_site.py: an inline script or style may not hold a closing tag")
    icon = base64.b64encode(read(args.icon, "rb")).decode("ascii")
    policy = ("default-src 'none'; script-src @EARLY_DIGEST@ " + digest(check) + " @SCRIPT_DIGEST@" +
              " 'wasm-unsafe-eval'; style-src " +
              digest(style) + "; img-src data:; base-uri 'none'; form-action 'none'")
    single = fill(
        page,
        policy=policy,
        edition="single",
        # The wasm unpacked and compiled while the rest is read.
        early_script="<script>@EARLY@</script>",
        head='<link rel="icon" href="data:image/svg+xml;base64,' + icon + '">\n<style>' + style + '</style>',
        # After the elements it works on: an inline script is never deferred.
        head_scripts="",
        # The guide before the scripts, shown over the program at #guia.
        scripts='<section id="guia" class="guide-overlay" tabindex="-1" aria-label="Guia do professor">\n<div class="guide">\n' +
                guide_html(args.guide, pictures=False) +
                '\n<p class="guide-back"><a href="#">Voltar ao programa</a></p>\n</div>\n'
                '</section>\n<script>' + check + "</script>\n<script>@SCRIPT@</script>",
        guide_href="#guia")
    # The package: imsmanifest.xml and the single file, whose one page needs
    # neither the wasm's type from the platform's server nor a service
    # worker, which would live on the platform's origin beyond the package.
    name = "quindora.html"
    manifest_source = read(os.path.join(args.page, "scorm", "imsmanifest.xml"))
    manifest = fill(manifest_source, page=name, mastery_score=str(MASTERY_SCORE), files=f'      <file href="{name}"/>')
    # Each marker where the page's and the manifest's own files have it, and
    # nowhere else (not in the guide, the style or the program).
    wanted = {"page": {"@SUBJECT@": page.count("@SUBJECT@"), "@EARLY_DIGEST@": 1, "@EARLY@": 1,
                       "@SCRIPT_DIGEST@": 1, "@SCRIPT@": 1},
              "early": {"@WASM@": 1},
              "script": {marker: 1 for marker in SCRIPT_MARKERS},
              "manifest": {"@SUBJECT@": manifest_source.count("@SUBJECT@")}}
    for part, text in (("page", single), ("early", early), ("script", script), ("manifest", manifest)):
        for marker in PAGE_MARKERS + EARLY_MARKERS + SCRIPT_MARKERS:
            want = wanted[part].get(marker, 0)
            if text.count(marker) != want:
                sys.exit(f"make_site.py: the learner's {part} holds {marker} {text.count(marker)} times, not {want}")
    return {"page": single, "early": early, "script": script, "manifest": manifest, "page_name": name}


def learner_forms(args, template, wasm):
    """The course's single file and SCORM package, filled into TEMPLATE by
    learner_forms.js under node, as the workshop fills them: {subject,
    single, package (bytes)}."""
    request = {"template": template, "wasm": deflated_wasm(wasm),
               "course": {"name": os.path.basename(args.course_file),
                          "data": base64.b64encode(read(args.course_file, "rb")).decode("ascii")},
               "data": course_data(args.course), "subject": args.subject or None}
    try:
        made = subprocess.run([args.node, os.path.join(args.page, "learner_forms_node.js")],
                              input=json.dumps(request).encode("utf-8"), capture_output=True, check=True)
    except OSError as error:
        sys.exit(f"make_site.py: {args.node} (node, which fills the learner's forms) cannot run: {error}")
    except subprocess.CalledProcessError as error:
        sys.exit("make_site.py: learner_forms_node.js failed:\n" + error.stderr.decode("utf-8", "replace"))
    forms = json.loads(made.stdout)
    forms["package"] = base64.b64decode(forms["package"])
    return forms


def main():
    parser = argparse.ArgumentParser(description="Makes the browser edition's site, single file and package.")
    for option in ("--program", "--page", "--icon", "--icon-png", "--guide", "--course", "--course-file", "--site",
                   "--single", "--package", "--workshop", "--example", "--shipped-course"):
        parser.add_argument(option, required=True)
    parser.add_argument("--subject")
    parser.add_argument("--node", default="node")
    args = parser.parse_args()
    page = read(os.path.join(args.page, "index.html"))
    program_js = read(os.path.join(args.program, "quindora.js"))
    wasm = read(os.path.join(args.program, "quindora.wasm"), "rb")
    template = learner_template(args, page, program_js, wasm)
    forms = learner_forms(args, template, wasm)
    make_site(args, page, program_js, wasm, forms["subject"], template)
    write(args.single, forms["single"])
    write(args.package, forms["package"])
    write(args.workshop, workshop(args, program_js, template, wasm))


if __name__ == "__main__":
    main()
