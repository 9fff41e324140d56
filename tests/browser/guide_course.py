"""The five-frame course of the teacher's guide, as the guide prints it:
the indented block under "Um curso de cinco perguntas", so that what the
guide shows and what the tests type cannot part ways."""

import os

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
