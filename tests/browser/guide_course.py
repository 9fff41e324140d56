#!/usr/bin/env python3
"""The five-frame course of the teacher's guide, as the guide prints it:
the indented block under "Um curso de cinco perguntas", so that what the
guide shows and what the tests type cannot part ways."""

import os
import sys

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guia-do-professor.md")
HEADING = "### Um curso de cinco perguntas"


def guide_course(path=GUIDE):
    """The course's lines (without the block's four spaces), the last
    line of the block its last."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if HEADING not in lines:
        raise ValueError(f"{path} has no heading {HEADING!r}")
    at = lines.index(HEADING) + 1
    while not lines[at].startswith("    "):
        if lines[at].startswith("#"):
            raise ValueError(f"{path}: no indented course under {HEADING!r}")
        at += 1
    block = []
    while at < len(lines) and (lines[at].startswith("    ") or lines[at] == ""):
        block.append(lines[at][4:])
        at += 1
    while block and block[-1] == "":
        block.pop()
    return block


def main():
    """guide_course.py OUT: the course written to OUT, only when it changed
    (a build that uses it then stays as it was)."""
    if len(sys.argv) != 2:
        sys.exit("usage: guide_course.py OUT")
    text = "\n".join(guide_course()) + "\n"
    out = sys.argv[1]
    if os.path.isfile(out):
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".new", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
