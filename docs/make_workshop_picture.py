#!/usr/bin/env python3
"""The guide's picture of the teacher's workshop (docs/oficina.png): the
guide's five-frame course in the editor with one mistake, its problem in
the list, and the try pane showing the course's first frame; the page at a
laptop's 1366 CSS pixels across, in headless Chromium, written as a
palette PNG to keep the guide (and every single file that holds it) small.

    make_workshop_picture.py SITE [OUT]

SITE: a built site (build-web/site); OUT: docs/oficina.png unless given.
"""

import base64
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "browser"))

from devtools import Browser, StaticServer  # noqa: E402
from guide_course import guide_course  # noqa: E402

WIDTH, HEIGHT = 1366, 768
# The mistake shown: the first blank without its word.
SOUND, MISTAKE = "[fotossíntese]", "[]"

_LOG = "window.__tutor = []; document.addEventListener('quindora', (e) => window.__tutor.push(e.detail));"


def set_text(browser, text):
    browser.evaluate("(() => { const t = document.getElementById('text'); t.value = " + json.dumps(text) +
                     "; t.dispatchEvent(new Event('input')); return true; })()")


def take(site, out):
    course = "\n".join(guide_course()) + "\n"
    with StaticServer(site) as server, Browser() as browser:
        browser.add_init_script(_LOG)
        browser.set_viewport(WIDTH, HEIGHT)
        browser.navigate(server.url("oficina.html"))
        browser.wait_for("!document.getElementById('summary').textContent.startsWith('Carregando')",
                         what="the checker")
        set_text(browser, course)
        browser.wait_for("document.getElementById('summary').textContent.startsWith('O curso está certo')",
                         what="the course checked")
        browser.evaluate("document.getElementById('try-start').click(), true")
        # The first frame asked and its reply awaited: the frame is drawn.
        browser.wait_for("window.__tutor.some((d) => d.type === 'asked') && "
                         "window.__tutor.some((d) => d.type === 'phase' && d.phase === 'reply')",
                         what="the first frame")
        set_text(browser, course.replace(SOUND, MISTAKE, 1))
        browser.wait_for("document.querySelectorAll('#problems button').length === 1", what="the problem")
        # The problem's button pressed: the caret on its line, as the guide says.
        browser.evaluate("document.querySelector('#problems button').click(), true")
        height = browser.evaluate("document.documentElement.scrollHeight")
        shot = browser.send("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": WIDTH, "height": height, "scale": 1}})["data"]
    width, height, rgb = decode(base64.b64decode(shot))
    write_palette_png(out, width, height, rgb)
    print(f"{out}: {width}x{height}, {os.path.getsize(out)} bytes")


def decode(data):
    """(width, height, RGB bytes) of Chromium's 8-bit RGB or RGBA PNG."""
    pos, idat = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit("make_workshop_picture.py: the browser's PNG is not 8-bit RGB or RGBA")
        elif kind == b"IDAT":
            idat.append(body)
    raw = zlib.decompress(b"".join(idat))
    step = 3 if colour == 2 else 4
    stride = width * step
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - step] if i >= step else 0
                b = previous[i]
                c = previous[i - step] if i >= step else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if step == 4:
            del line[3::4]
        out += line
    return width, height, bytes(out)


def write_palette_png(path, width, height, rgb):
    """RGB as an 8-bit palette PNG: the 256 most used colours of a 12-bit
    binning (each bin's mean), every bin drawn in the nearest of them."""
    count, sums = [0] * 4096, [[0, 0, 0] for _ in range(4096)]
    bins = bytearray()
    keys = []
    for i in range(0, len(rgb), 3):
        r, g, b = rgb[i], rgb[i + 1], rgb[i + 2]
        key = (r >> 4) << 8 | (g >> 4) << 4 | b >> 4
        keys.append(key)
        count[key] += 1
        s = sums[key]
        s[0] += r
        s[1] += g
        s[2] += b
    used = [k for k in range(4096) if count[k]]
    mean = {k: tuple(round(v / count[k]) for v in sums[k]) for k in used}
    chosen = sorted(used, key=lambda k: -count[k])[:256]
    palette = [mean[k] for k in chosen]
    index = {}
    for k in used:
        r, g, b = mean[k]
        index[k] = min(range(len(palette)), key=lambda n: (palette[n][0] - r) ** 2 * 3 + (palette[n][1] - g) ** 2 * 4 +
                       (palette[n][2] - b) ** 2 * 2)
    for y in range(height):
        bins.append(0)
        bins += bytes(index[k] for k in keys[y * width:(y + 1) * width])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", bytes(v for colour in palette for v in colour)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(bins), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    take(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "oficina.png"))


if __name__ == "__main__":
    main()
