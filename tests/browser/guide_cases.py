#!/usr/bin/env python3
"""The teacher's guide in the browser edition, reached from the ended page:
in the site a page of its own (guia.html), stored by the service worker once
it is opened; in
the single file a section shown over the program at #guia. Each opens with
the guide's own headings, its style allowed by the page's content security
policy, and without a message on the console or a request to another origin;
the site's shows the guide's pictures (offline too), the single file says
what they show.

    guide_cases.py CASE --site DIR --single FILE --guide MARKDOWN
                   --replay REPLAY --picture-check PICTURE_CHECK --work DIR

Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cases import TO_FIRST_FRAME, Case  # noqa: E402
from tutor_page import run_case, CaseFailure, web_build_checks  # noqa: E402

# The guide's headings as the page shows them, and what its style gives
# the page's background (guide.css): a style the policy refused leaves it
# transparent.
GUIDE_STATE = """((root) => {
  const scope = root ? document.getElementById(root) : document;
  const shown = (e) => !!e && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
  const guide = scope && scope.querySelector('.guide');
  const box = root && scope ? scope.getBoundingClientRect() : null;
  return {shown: root ? shown(scope) : true,
          title: guide && guide.querySelector('h1') ? guide.querySelector('h1').textContent : null,
          headings: guide ? Array.from(guide.querySelectorAll('h2'), (h) => h.textContent) : [],
          background: guide ? getComputedStyle(guide).backgroundColor : null,
          pictures: guide ? Array.from(guide.querySelectorAll('img'), (i) => ({src: i.getAttribute('src'),
                      alt: i.alt, loaded: i.complete && i.naturalWidth > 0, width: i.getBoundingClientRect().width}))
                          : [],
          text: guide ? guide.textContent : '',
          covers: box ? box.left <= 0 && box.top <= 0 && box.right >= innerWidth && box.bottom >= innerHeight
                      : null};
})(%s)"""
GUIDE_BACKGROUND = "rgb(17, 17, 17)"


def pictures_of(markdown_path):
    """(alt, name) of each picture the guide's Markdown shows."""
    with open(markdown_path, encoding="utf-8") as f:
        text = f.read()
    return re.findall(r"^!\[(.*)\]\(([\w.-]+\.png)\)$", text, re.M)


def check_pictures(c, state, markdown_path, inline):
    """The site's guide shows each picture, loaded, with its alt text, no
    wider than the window; the single file's (every byte of which each
    learner loads) none, the description in its place."""
    pictures = pictures_of(markdown_path)
    if not pictures:
        raise CaseFailure(f"{markdown_path} shows no picture")
    print(f"  pictures: {[(p['src'][:40], p['loaded'], p['width']) for p in state['pictures']]}")
    if inline:
        if state["pictures"] or any(alt not in state["text"] for alt, _ in pictures):
            raise CaseFailure(f"the single file's guide holds {state['pictures']} rather than the descriptions")
        return
    shown = [(p["alt"], p["src"]) for p in state["pictures"] if p["loaded"]]
    if shown != pictures or any(p["width"] > c.browser.evaluate("innerWidth") for p in state["pictures"]):
        raise CaseFailure(f"the guide's pictures are {state['pictures']}, not {pictures} loaded")


def headings_of(markdown_path):
    with open(markdown_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    title = [line[2:] for line in lines if line.startswith("# ")]
    return (title[0] if title else None), [line[3:] for line in lines if line.startswith("## ")]


def to_the_end(c):
    """The tutor from its credits to its end (A on the score panel), and the
    ended page's link to the guide, shown, at its centre."""
    c.credits()
    script = c.steps(TO_FIRST_FRAME + [("panel_asked_for", "A"), ("score_panel", "{Enter}")])
    c.steps([("left", "A")], start=script)
    c.browser.wait_for("document.body.dataset.program === 'ended'", what="the program ended")
    return link_state(c, "#ended #guide")


def link_state(c, selector):
    c.browser.evaluate(f"document.querySelector({selector!r}) && document.querySelector({selector!r}).scrollIntoView()")
    state = c.browser.evaluate(f"""(() => {{
      const a = document.querySelector({selector!r});
      if (!a) return null;
      const r = a.getBoundingClientRect();
      return {{tag: a.tagName, href: a.getAttribute('href'), text: a.textContent.trim(),
               shown: getComputedStyle(a).display !== 'none' && r.width > 0 && r.height > 0,
               centre: [r.left + r.width / 2, r.top + r.height / 2]}};
    }})()""")
    print(f"  {selector}: {state}")
    if not state or state["tag"] != "A" or not state["shown"]:
        raise CaseFailure(f"no link {selector} shown: {state}")
    return state


def check_guide(c, root, expected):
    state = c.browser.evaluate(GUIDE_STATE % ("'" + root + "'" if root else "null"))
    title, headings = expected
    print(f"  the guide: {state['title']!r}, {len(state['headings'])} sections, background {state['background']}")
    if not state["shown"] or state["title"] != title or state["headings"] != headings:
        raise CaseFailure(f"the guide shown is not the guide's text: {state}\n  expected {title!r} and {headings}")
    if state["background"] != GUIDE_BACKGROUND:
        raise CaseFailure(f"the guide's style is not applied (the policy refused it?): {state['background']}")
    return state


# Which of the guide's files the site's store holds.
GUIDE_STORED = """Promise.all(['guia.html', 'guide.css'].map((name) =>
  caches.match(new URL(name, location.href).href).then((r) => r ? name : null)))
  .then((found) => found.filter(Boolean))"""


def guide_site(args):
    """The site: the ended page's link opens guia.html. The guide is the
    teacher's: a learner's visit, its worker installed, has not stored it;
    opened once, its page and style are stored, and with the server gone
    and the browser offline it opens again."""
    c = Case(args)
    expected = headings_of(args.guide)
    try:
        c.open_site()
        c.browser.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        c.browser.wait_for("navigator.serviceWorker.controller !== null", what="the service worker in control")
        before = c.browser.evaluate(GUIDE_STORED, await_promise=True)
        print(f"  the guide's files stored by a learner's visit: {before}")
        if before:
            raise CaseFailure(f"a learner's visit stored the teacher's guide: {before}")
        link = to_the_end(c)
        if link["href"] != "guia.html":
            raise CaseFailure(f"the ended page's link goes to {link['href']}, not guia.html")
        mark = c.browser.mark()
        c.page.click(*link["centre"])
        c.browser.wait_event("Page.loadEventFired", after=mark)
        c.browser.wait_for("location.pathname.endsWith('/guia.html') && document.readyState === 'complete'",
                           what="the guide's page")
        check_pictures(c, check_guide(c, None, expected), args.guide, inline=False)
        if link_state(c, ".guide-back a")["href"] != "./":
            raise CaseFailure("the guide's page does not link back to the program")
        # The worker keeps each file before it gives it to the page.
        stored = c.browser.evaluate(GUIDE_STORED, await_promise=True)
        print(f"  the guide's files stored once it is opened: {stored}")
        if stored != ["guia.html", "guide.css"]:
            raise CaseFailure(f"the service worker stored only {stored} of the guide, opened")
        c.server.stop()
        c.browser.set_offline(True)
        c.browser.reload()
        c.browser.wait_for("document.readyState === 'complete'", what="the guide's page, offline")
        print("  offline:")
        check_pictures(c, check_guide(c, None, expected), args.guide, inline=False)
    finally:
        problems = c.close()
    return problems


def guide_single(args):
    """The single file from a folder: the ended page's link shows the
    guide's section over the program, and its link back hides it again,
    leaving the ended page as it was."""
    c = Case(args)
    c.origin = None
    expected = headings_of(args.guide)
    try:
        c.page.open("file://" + os.path.abspath(args.single))
        hidden = c.browser.evaluate("getComputedStyle(document.getElementById('guia')).display")
        if hidden != "none":
            raise CaseFailure(f"the guide's section shows before it is asked for (display {hidden})")
        link = to_the_end(c)
        if link["href"] != "#guia":
            raise CaseFailure(f"the ended page's link goes to {link['href']}, not #guia")
        c.page.click(*link["centre"])
        c.browser.wait_for("location.hash === '#guia'", what="the address at #guia")
        state = check_guide(c, "guia", expected)
        check_pictures(c, state, args.guide, inline=True)
        if not state["covers"]:
            raise CaseFailure(f"the guide's section does not cover the page: {state}")
        back = link_state(c, "#guia .guide-back a")
        c.page.click(*back["centre"])
        c.browser.wait_for("getComputedStyle(document.getElementById('guia')).display === 'none'",
                           what="the guide's section hidden again")
        ended = c.page.ended_state()
        if not ended["ended"]:
            raise CaseFailure(f"the ended page is gone after the guide: {ended}")
    finally:
        problems = c.close()
    return problems


# How far the guide reaches past its width: the scrolling box's widths
# and the text that stands out (a block of code scrolls within itself).
GUIDE_OVERFLOW = """((root) => {
  const box = root ? document.getElementById(root) : document.scrollingElement;
  const wide = [];
  const walk = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
  for (let text; (text = walk.nextNode());) {
    if (text.parentNode.closest('pre')) continue;
    const range = document.createRange();
    range.selectNodeContents(text);
    for (const r of range.getClientRects()) {
      if (r.right > box.clientWidth + 0.5) wide.push(`${r.right.toFixed(1)}: ${text.textContent.replace(/\s+/g, ' ').trim().slice(0, 60)}`);
    }
  }
  return {width: box.clientWidth, scrollWidth: box.scrollWidth, wide};
})(%s)"""


def check_fits(c, root, where):
    state = c.browser.evaluate(GUIDE_OVERFLOW % ("'" + root + "'" if root else "null"))
    print(f"  {where}: {state['scrollWidth']} pixels wide in {state['width']}")
    if state["scrollWidth"] > state["width"] or state["wide"]:
        raise CaseFailure(f"{where}: the guide is wider than the phone: {state}")


def guide_phone(args):
    """On an upright phone (390 CSS pixels wide) the guide's page and the
    single file's section fit the width: no line scrolls sideways, only a
    block of code within itself."""
    c = Case(args, viewport=(390, 844, 3.0), mobile=True, touch=True)
    expected = headings_of(args.guide)
    try:
        c.browser.navigate(c.server.url("guia.html"))
        check_guide(c, None, expected)
        check_fits(c, None, "guia.html")
        c.browser.navigate("file://" + os.path.abspath(args.single) + "#guia")
        c.browser.wait_for("getComputedStyle(document.getElementById('guia')).display !== 'none'",
                           what="the single file's guide at #guia")
        check_guide(c, "guia", expected)
        check_fits(c, "guia", "the single file's #guia")
    finally:
        problems = c.close()
    return problems


CASES = {"guide_site": guide_site, "guide_single": guide_single, "guide_phone": guide_phone}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("--site", "--single", "--guide", "--replay", "--picture-check", "--work"):
        parser.add_argument(option, required=True)
    # As cases.py's Case reads them: the guide's cases run in Chromium.
    parser.add_argument("--browser", choices=["chromium"], default="chromium")
    parser.add_argument("--shots", help="a folder for the screenshots the case takes")
    args = parser.parse_args()
    web_build_checks("chromium", [os.path.join(args.site, "guia.html"), args.single])
    return run_case(args.case, CASES[args.case], args, "chromium")


if __name__ == "__main__":
    sys.exit(main())
