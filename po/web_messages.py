#!/usr/bin/env python3
"""Writes the browser edition's messages: a C++ source with the Brazilian
Portuguese of every message the course file reader gives (the catalogue's
entries whose references name content/course_file/, but for the loading
of a file, which the page does itself), for webMessage (messages.h).

  web_messages.py CATALOGUE OUTPUT
"""
import ast
import os
import sys

# The page reads no file by its path: load_file.cpp's messages stay out.
SOURCES = "content/course_file/"
LEFT_OUT = ("content/course_file/load_file.cpp",)


def entries(path):
    """(references, msgid, msgstr) of each translated entry."""
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    for block in blocks:
        references, fields, current = [], {}, None
        for line in block.splitlines():
            if line.startswith("#:"):
                references += line[2:].split()
            elif line.startswith("#"):
                continue
            elif line.startswith(("msgid ", "msgstr ")):
                current, _, rest = line.partition(" ")
                fields[current] = ast.literal_eval(rest)
            elif line.startswith('"') and current:
                fields[current] += ast.literal_eval(line)
        if fields.get("msgid") and fields.get("msgstr") and "fuzzy" not in block.split("msgid")[0]:
            yield references, fields["msgid"], fields["msgstr"]


def literal(text):
    out = '"'
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?':
            out += "\\" + char
        elif 0x20 <= byte < 0x7F:
            out += char
        else:
            out += "\\%03o" % byte
    return out + '"'


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web_messages.py CATALOGUE OUTPUT")
    pairs = sorted((msgid.encode("utf-8"), msgid, msgstr) for references, msgid, msgstr in entries(sys.argv[1])
                   if any(r.startswith(SOURCES) and r.split(":")[0] not in LEFT_OUT for r in references))
    rows = "".join(f"    {{{literal(msgid)},\n     {literal(msgstr)}}},\n" for _, msgid, msgstr in pairs)
    source = f"""// Generated from {os.path.basename(sys.argv[1])} by web_messages.py. Do not edit.
#include <cstring>
#include <iterator>

namespace quindora {{
namespace {{

struct Message {{
  const char* text;
  const char* translation;
}};

// By their English bytes, for a binary search.
constexpr Message kMessages[] = {{
{rows}}};

}}  // namespace

// As declared in messages.h, which this source does not see.
const char* webMessage(const char* text);

const char* webMessage(const char* text) {{
  const Message* first = std::begin(kMessages);
  const Message* last = std::end(kMessages);
  while (first < last) {{
    const Message* middle = first + (last - first) / 2;
    const int order = std::strcmp(middle->text, text);
    if (order == 0) return middle->translation;
    if (order < 0) first = middle + 1;
    else last = middle;
  }}
  return text;
}}

}}  // namespace quindora
"""
    with open(sys.argv[2] + ".new", "w", encoding="utf-8") as f:
        f.write(source)
    os.replace(sys.argv[2] + ".new", sys.argv[2])


if __name__ == "__main__":
    main()
