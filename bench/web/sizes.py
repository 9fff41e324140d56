#!/usr/bin/env python3
"""Where the browser edition's bytes are: the shipped wasm's sections, its
code by origin and its largest functions, its data by origin, and the
site's script by part, each raw and gzip -9, as Markdown tables.

    sizes.py WEB_BUILD_DIR [--top N] [--check-named PERCENT]

WEB_BUILD_DIR is scripts/build-web.sh's build. Its bench/sizes/ holds the
program linked a second time with the function names and the linker's map
(bench/web/CMakeLists.txt); that wasm must be byte for byte the shipped
one (site/quindora.wasm), or the names would be of another program. A
function's origin is the object its name came from in the map (after the
optimiser's inlining, a function's bytes are those of its body as shipped).
--check-named exits 1 unless at least PERCENT of the code section's bytes
have an origin. Exits 2 when it cannot read the build.
"""

import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))


class CannotRead(Exception):
    pass


# --- the wasm ---------------------------------------------------------------

SECTION_NAMES = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
                 7: "export", 8: "start", 9: "elem", 10: "code", 11: "data", 12: "data count", 13: "tag"}


def leb(data, at):
    """An unsigned LEB128 at AT: (value, the offset after it)."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def sections(data):
    """[(name, payload start, payload end)] of a wasm module."""
    if data[:4] != b"\0asm":
        raise CannotRead("not a wasm module")
    found = []
    at = 8
    while at < len(data):
        kind = data[at]
        size, start = leb(data, at + 1)
        name = SECTION_NAMES.get(kind, f"unknown {kind}")
        if kind == 0:
            length, text = leb(data, start)
            name = "custom: " + data[text:text + length].decode("utf-8", "replace")
        if start + size > len(data):
            raise CannotRead(f"the wasm's {name} section runs past its end")
        found.append((name, at, start + size))
        at = start + size
    return found


def imported_functions(data, start):
    """How many of the import section's entries are functions."""
    count, at = leb(data, start)
    functions = 0
    for _ in range(count):
        for _ in range(2):
            length, at = leb(data, at)
            at += length
        kind = data[at]
        at += 1
        if kind == 0:                          # a function: its type
            functions += 1
            _, at = leb(data, at)
        elif kind in (1, 2):                   # a table (its element type), a memory: limits
            at += kind == 1
            flags = data[at]
            _, at = leb(data, at + 1)
            if flags & 1:
                _, at = leb(data, at)
        elif kind == 3:                        # a global: type and mutability
            at += 2
        elif kind == 4:                        # a tag: attribute and type
            _, at = leb(data, at + 1)
        else:
            raise CannotRead(f"an import of kind {kind}")
    return functions


def function_bodies(data, start):
    """[(body start, body end)] of the code section, in order."""
    count, at = leb(data, start)
    bodies = []
    for _ in range(count):
        size, body = leb(data, at)
        bodies.append((body, body + size))
        at = body + size
    return bodies


# The immediates of each instruction this program's code uses, for the walk
# that finds the catch clauses: "" none, "u" an index, "b" a block type,
# "m" a memory argument, "z" a zero byte.
IMMEDIATES = {0x02: "b", 0x03: "b", 0x04: "b", 0x06: "b", 0x07: "u", 0x08: "u", 0x09: "u", 0x0C: "u",
              0x0D: "u", 0x10: "u", 0x11: "uu", 0x18: "u", 0x20: "u", 0x21: "u", 0x22: "u", 0x23: "u",
              0x24: "u", 0x25: "u", 0x26: "u", 0x3F: "z", 0x40: "z", 0x41: "u", 0x42: "u", 0xD0: "z", 0xD2: "u"}
IMMEDIATES.update({op: "m" for op in range(0x28, 0x3F)})
NO_IMMEDIATE = {0x00, 0x01, 0x05, 0x0B, 0x0F, 0x19, 0x1A, 0x1B, 0xD1} | set(range(0x45, 0xC5))
# 0xFC's saturating truncations and bulk memory: their immediates.
PREFIXED = {**{op: "" for op in range(8)}, 8: "uz", 9: "u", 10: "zz", 11: "z", 12: "uu", 13: "u", 14: "uu",
            15: "u", 16: "u", 17: "u"}


def catch_bytes(data, start, end):
    """The bytes of a function body's catch clauses (catch or catch_all to
    the end of its try: the landing pads), or None for code this walk does
    not know."""
    locals_count, at = leb(data, start)
    for _ in range(locals_count):
        _, at = leb(data, at)
        at += 1
    blocks = []                                # one entry a block: in a catch clause?
    inside = 0
    while at < end:
        op = data[at]
        began = at
        at += 1
        if op == 0xFC:
            sub, at = leb(data, at)
            shape = PREFIXED.get(sub)
        elif op == 0x0E:                       # br_table: its labels and the default
            count, at = leb(data, at)
            for _ in range(count + 1):
                _, at = leb(data, at)
            shape = ""
        elif op == 0x1C:                       # select with its types
            count, at = leb(data, at)
            at += count
            shape = ""
        elif op == 0x43 or op == 0x44:
            at += 4 if op == 0x43 else 8
            shape = ""
        elif op in NO_IMMEDIATE:
            shape = ""
        else:
            shape = IMMEDIATES.get(op)
        if shape is None:
            return None
        for kind in shape:
            if kind == "u":
                _, at = leb(data, at)
            elif kind == "z":
                at += 1
            elif kind == "m":
                _, at = leb(data, at)
                _, at = leb(data, at)
            elif kind == "b":
                if data[at] == 0x40 or data[at] >= 0x6F:
                    at += 1
                else:
                    _, at = leb(data, at)
        if op in (0x02, 0x03, 0x04, 0x06):
            blocks.append(False)
        elif op in (0x07, 0x19) and blocks:
            blocks[-1] = True
        if any(blocks):
            inside += at - began
        if op == 0x0B and blocks or op == 0x18 and blocks:
            blocks.pop()
    return inside if at == end and not blocks else None


def symbol_names(path):
    """{function index: name} from emscripten's symbol map, whose names
    escape characters as \\xx."""
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            names[int(index)] = re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)
    return names


# --- the linker's map -------------------------------------------------------

MAP_LINE = re.compile(r"^ *(\S+) +([0-9a-f]+) +([0-9a-f]+) (( *)(.*))$")


def read_map(path, link_dir):
    """From wasm-ld's map: {function name: [object, ...]} in the code's
    order, and [(object, bytes)] of the data segments' pieces."""
    functions = {}
    data = []
    section = None
    current = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = MAP_LINE.match(line.rstrip("\n"))
            if not match:
                continue
            indent = len(match.group(5))
            text = match.group(6)
            if indent == 0:
                section = text
            elif indent == 8:
                current = text.rsplit(":(", 1)[0]
                if not current.startswith("<"):
                    archive, _, member = current.partition("(")
                    current = os.path.normpath(os.path.join(link_dir, archive)) + (f"({member}" if member else "")
                if section in (".rodata", ".data"):
                    data.append((current, int(match.group(3), 16)))
            elif indent == 16 and section == "CODE":
                functions.setdefault(text, []).append(current)
    return functions, data


# --- origins ----------------------------------------------------------------

# Emscripten's libraries' pieces that only throwing and catching need.
EXCEPTION_MEMBERS = re.compile(r"libunwind[^/]*\.a|\((cxa_exception|cxa_exception_storage|cxa_personality|"
                               r"cxa_handlers|cxa_default_handlers|abort_message|fallback_malloc|"
                               r"stdlib_exception|stdlib_stdexcept|exception|stdexcept|"
                               r"emscripten_exception_builtins)\.o\)")
FOLDERS = {"tutor": "the tutor (tutor/)", "console": "the console (console/)",
           "content": "the course and its reader (content/)", "app": "the one entry and the page's observer (app/)",
           "po": "the messages (po/)"}
# (libc-optz and the other libraries' -optz builds are what a link for size takes.)
LIBRARIES = (("libc++abi", "libc++abi (type info, dynamic_cast)"), ("libc++", "libc++"),
             ("libc.a", "emscripten's libc"), ("libc-", "emscripten's libc"), ("libdlmalloc", "emscripten's libc"),
             ("libemmalloc", "emscripten's libc"), ("libcompiler_rt", "emscripten's libc"),
             ("libstubs", "emscripten's libc"), ("libnoexit", "emscripten's libc"))
EXCEPTIONS = "exceptions: libc++abi's and libunwind's runtime"
UNNAMED = "no origin (made by the optimiser)"


def origin_of(obj, build):
    """The origin of a function or datum from the object it came from."""
    if obj is None:
        return UNNAMED
    if obj.startswith("<"):
        return "the linker's and the optimiser's glue"
    if EXCEPTION_MEMBERS.search(obj):
        return EXCEPTIONS
    archive = os.path.basename(obj.split("(")[0])
    if not obj.startswith(build + os.sep):
        for prefix, label in LIBRARIES:
            if archive.startswith(prefix):
                return label
        return archive
    parts = os.path.relpath(obj, build).split(os.sep)
    if parts[0] == "backends" and len(parts) > 2:
        return f"the {parts[1]} backend (backends/{parts[1]}/)"
    return FOLDERS.get(parts[0], parts[0] + "/")


def coroutine_piece(name):
    """'resume' or 'destroy' for the functions a coroutine is split into."""
    match = re.search(r" \(\.(resume|destroy|cleanup)\)$", name)
    return None if not match else ("resume" if match.group(1) == "resume" else "destroy")


def short_name(name, width=90):
    """NAME with its template arguments and parameter types shortened."""
    while True:
        shorter = re.sub(r"<[^<>]*>", "<…>", name)
        shorter = re.sub(r"<…(, …)*>", "<…>", shorter)
        if shorter == name:
            break
        name = shorter
    name = re.sub(r"\((?!anonymous|\.)[^()]+\)", "(…)", name)
    name = name.replace("std::__2::", "std::").replace("|", "\\|")
    return name if len(name) <= width else name[:width - 1] + "…"


# --- the script -------------------------------------------------------------

# The library files of emscripten's linker: every script of the tree that
# adds to LibraryManager.library, the benchmark's own left out.
def js_libraries():
    found = []
    for root, dirs, files in os.walk(TOP):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d not in ("bench", "tests", "node_modules")]
        for name in files:
            if name.endswith(".js"):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    if "LibraryManager.library" in f.read():
                        found.append(path)
    return sorted(found)


# Node (with Debian's acorn, which emscripten's own tools use) reads the
# program's script: the top-level functions and variables that a library
# file defines, by their names as emscripten emits them ($name as name,
# name as _name), and where each is.
SPLIT_SCRIPT = r"""
const acorn = require('acorn');
const fs = require('fs');
const [program, ...libraries] = process.argv.slice(1);
const parse = (text) => acorn.parse(text, {ecmaVersion: 'latest', sourceType: 'script'});
const owner = new Map();
for (const library of libraries) {
  const walk = (node) => {
    if (!node || typeof node.type !== 'string') return;
    if (node.type === 'ObjectExpression') {
      for (const p of node.properties) {
        const key = p.key && (p.key.name || p.key.value);
        if (typeof key !== 'string' || key.includes('__')) continue;
        owner.set(key.startsWith('$') ? key.slice(1) : '_' + key, library);
      }
      return;
    }
    for (const value of Object.values(node)) {
      if (Array.isArray(value)) value.forEach(walk); else if (value && typeof value === 'object') walk(value);
    }
  };
  for (const statement of parse(fs.readFileSync(library, 'utf8')).body) {
    if (statement.type === 'VariableDeclaration') statement.declarations.forEach((d) => walk(d.init));
  }
}
const ranges = {};
const text = fs.readFileSync(program, 'utf8');
for (const statement of parse(text).body) {
  // A declaration of several variables (the minifier joins them) by each.
  let named = [];
  if (statement.type === 'FunctionDeclaration') named = [[statement.id.name, statement]];
  else if (statement.type === 'VariableDeclaration' && statement.declarations.length === 1) {
    named = [[statement.declarations[0].id.name, statement]];
  } else if (statement.type === 'VariableDeclaration') {
    named = statement.declarations.map((d) => [d.id.name, d]);
  }
  for (const [name, node] of named) {
    const library = owner.get(name);
    if (library) (ranges[library] = ranges[library] || []).push([node.start, node.end]);
  }
}
process.stdout.write(JSON.stringify(ranges));
"""


def node_environment():
    return dict(os.environ, NODE_PATH="/usr/share/nodejs" + (":" + os.environ["NODE_PATH"]
                                                             if os.environ.get("NODE_PATH") else ""))


def split_program(program_js, libraries):
    """{library file: [(start, end)] of its code in the program's script}."""
    done = subprocess.run(["node", "-e", SPLIT_SCRIPT, program_js] + libraries, capture_output=True,
                          text=True, env=node_environment())
    if done.returncode != 0:
        raise CannotRead("node could not read the program's script: " + done.stderr.strip()[-300:])
    return json.loads(done.stdout)


def script_parts(build):
    """[(part, text)] of the site's quindora.js: the page's own script in
    front of the program's (app/web/make_site.py), the program's split into
    what each library file gave it and emscripten's own runtime."""
    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()
    site_js = read(os.path.join(build, "site", "quindora.js"))
    program_path = os.path.join(build, "bench", "sizes", "quindora.js")
    program = read(program_path)
    parts = []
    # Should the site's script be made from the linker's otherwise (a
    # minifier), the parts are those of the linker's script alone.
    verbatim = site_js.endswith(program)
    page = site_js[:len(site_js) - len(program)] if verbatim else ""
    # make_site.py gives the site the page's modules alone: the learning
    # platform's client (app/web/scorm_*.js) is only the single file's.
    if verbatim:
        parts.append(("the page's modules (app/web/page_*.js)", page))
    owned = [False] * len(program)
    for library, ranges in sorted(split_program(program_path, js_libraries()).items()):
        parts.append((f"the linker's library {os.path.relpath(library, TOP)}",
                      "".join(program[start:end] for start, end in ranges)))
        for start, end in ranges:
            owned[start:end] = [True] * (end - start)
    parts.append(("emscripten's runtime and the wasm's imports",
                  "".join(c for c, mine in zip(program, owned) if not mine)))
    return parts, site_js if verbatim else program, verbatim


def gzip_size(data):
    """Bytes of DATA through gzip -9, as the bench's download figures take them."""
    done = subprocess.run(["gzip", "-9c"], input=data.encode("utf-8") if isinstance(data, str) else data,
                          capture_output=True, check=True)
    return len(done.stdout)


# --- the tables -------------------------------------------------------------

def table(header, rows, align):
    lines = ["| " + " | ".join(header) + " |",
             "|" + "|".join("---:" if a == "r" else "---" for a in align) + "|"]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def share(part, whole):
    return f"{100 * part / whole:.1f} %" if whole else "–"


def measure(build, top):
    shipped_path = os.path.join(build, "site", "quindora.wasm")
    named_path = os.path.join(build, "bench", "sizes", "quindora.wasm")
    for path in (shipped_path, named_path, named_path[:-5] + ".js.symbols", named_path[:-5] + ".map"):
        if not os.path.isfile(path):
            raise CannotRead(f"{path} is missing: build the browser edition (scripts/build-web.sh)")
    with open(shipped_path, "rb") as f:
        wasm = f.read()
    found = sections(wasm)
    with open(named_path, "rb") as f:
        named = f.read()
    if named != wasm:
        sizes = {name: end - start for name, start, end in found}
        other = {name: end - start for name, start, end in sections(named)}
        differ = [f"{name} {sizes.get(name, 0):,} against {other.get(name, 0):,}"
                  for name in sorted(set(sizes) | set(other)) if sizes.get(name) != other.get(name)]
        raise CannotRead(f"{named_path} is not the shipped {shipped_path} (sections: "
                         f"{'; '.join(differ) or 'the same sizes, other bytes'}): a step after the link "
                         "changes the shipped wasm, or the two links differ")
    by_name = {name: (start, end) for name, start, end in found}
    if "code" not in by_name:
        raise CannotRead("the wasm has no code section")
    names = symbol_names(named_path[:-5] + ".js.symbols")
    map_functions, map_data = read_map(named_path[:-5] + ".map", os.path.join(build, "bench", "web"))
    imports = imported_functions(wasm, leb(wasm, by_name["import"][0] + 1)[1]) if "import" in by_name else 0

    code_start, code_end = by_name["code"]
    code_size = code_end - code_start
    seen = {}
    functions = []
    unknown_walks = 0
    for i, (start, end) in enumerate(function_bodies(wasm, leb(wasm, code_start + 1)[1])):
        name = names.get(imports + i, f"function {imports + i}")
        # The optimiser's copies (NAME.1), the bodies it merged from similar
        # functions (byn$mgfn-shared$NAME, of NAME's object) and its stubs
        # (legalstub$...).
        source = re.sub(r"\.\d+$", "", re.sub(r"^byn\$mgfn-shared\$", "", name))
        objects = map_functions.get(name) or map_functions.get(source, [])
        if not objects and name.startswith(("legalstub$", "__wasm_")):
            objects = ["<stub>"]
        nth = seen.get(name, 0)
        seen[name] = nth + 1
        obj = objects[min(nth, len(objects) - 1)] if objects else None
        catches = catch_bytes(wasm, start, end)
        if catches is None:
            unknown_walks += 1
        functions.append({"name": name, "bytes": end - start, "origin": origin_of(obj, build),
                          "coroutine": coroutine_piece(name), "catch": catches or 0})

    out = []
    out.append(f"`quindora.wasm`: {len(wasm):,} bytes, gzip -9 {gzip_size(wasm):,}.\n")
    rows = [(f"`{name}`" if name.startswith("custom") else name, f"{end - start:,}", share(end - start, len(wasm)))
            for name, start, end in found]
    out.append(table(("section", "bytes", "of the file"), rows, "lrr"))

    origins = {}
    for function in functions:
        entry = origins.setdefault(function["origin"], [0, 0])
        entry[0] += 1
        entry[1] += function["bytes"]
    framing = code_size - sum(f["bytes"] for f in functions)
    rows = [(origin, count, f"{size:,}", share(size, code_size))
            for origin, (count, size) in sorted(origins.items(), key=lambda item: -item[1][1])]
    rows.append(("the section's count and its bodies' lengths", "", f"{framing:,}", share(framing, code_size)))
    out.append("\n" + table(("code by origin", "functions", "bytes", "of the code"), rows, "lrrr"))

    cross = []
    for piece, label in (("resume", "coroutines' bodies (`.resume`)"),
                         ("destroy", "coroutines' frames torn down (`.destroy`, `.cleanup`)")):
        pieces = [f for f in functions if f["coroutine"] == piece]
        where = {}
        for f in pieces:
            where[f["origin"]] = where.get(f["origin"], 0) + f["bytes"]
        detail = ", ".join(f"{o.split(' (')[0]} {b:,}" for o, b in sorted(where.items(), key=lambda i: -i[1]))
        cross.append((label, len(pieces), f"{sum(f['bytes'] for f in pieces):,}",
                      share(sum(f["bytes"] for f in pieces), code_size), detail))
    with_catch = [f for f in functions if f["catch"]]
    where = {}
    for f in with_catch:
        where[f["origin"]] = where.get(f["origin"], 0) + f["catch"]
    cross.append(("catch clauses, the landing pads (`catch` … `end`)", len(with_catch),
                  f"{sum(f['catch'] for f in with_catch):,}", share(sum(f["catch"] for f in with_catch), code_size),
                  ", ".join(f"{o.split(' (')[0]} {b:,}" for o, b in sorted(where.items(), key=lambda i: -i[1])[:4])))
    if "tag" in by_name:
        start, end = by_name["tag"]
        cross.append(("the tag section (what is thrown)", "", f"{end - start:,}", "", ""))
    out.append("\n" + table(("within the code", "functions", "bytes", "of the code", "where"), cross, "lrrrl"))
    if unknown_walks:
        out.append(f"\n{unknown_walks} functions with instructions the catch walk does not know: not counted.")

    largest = sorted(functions, key=lambda f: -f["bytes"])[:top]
    rows = [(f"{f['bytes']:,}", f["origin"].split(" (")[0], f"`{short_name(f['name'])}`") for f in largest]
    out.append("\n" + table(("bytes", "origin", f"the {top} largest functions"), rows, "rll"))

    data = {}
    for obj, size in map_data:
        origin = "merged strings and constants (the linker)" if obj.startswith("<") else origin_of(obj, build)
        data[origin] = data.get(origin, 0) + size
    total = sum(data.values())
    rows = [(origin, f"{size:,}", share(size, total)) for origin, size in sorted(data.items(), key=lambda i: -i[1])]
    data_size = by_name["data"][1] - by_name["data"][0] if "data" in by_name else 0
    out.append(f"\nData: the data section's {data_size:,} bytes, by the linker's layout of its "
               f"{total:,} (before the optimiser drops runs of zeros):\n")
    out.append(table(("data by origin", "bytes", "of the data"), rows, "lrr"))

    parts, script, verbatim = script_parts(build)
    rows = [(part, f"{len(text.encode('utf-8')):,}", f"{gzip_size(text):,}") for part, text in parts]
    whole = script
    rows.append(("the whole `site/quindora.js`" if verbatim else "the whole of the linker's `quindora.js`",
                 f"{len(whole.encode('utf-8')):,}", f"{gzip_size(whole):,}"))
    out.append("\n" + table(("the script's parts", "bytes", "gzip -9 alone"), rows, "lrr"))
    if not verbatim:
        with open(os.path.join(build, "site", "quindora.js"), encoding="utf-8") as f:
            site_js = f.read()
        out.append(f"\nThe site's `quindora.js` does not hold the linker's as it is: "
                   f"{len(site_js.encode('utf-8')):,} bytes, gzip -9 {gzip_size(site_js):,}, the page's part in it.")

    named = framing + sum(f["bytes"] for f in functions if f["origin"] != UNNAMED)
    return "\n".join(out), named / code_size * 100


def main():
    parser = argparse.ArgumentParser(description="Where the browser edition's bytes are.")
    parser.add_argument("build")
    parser.add_argument("--top", type=int, default=15)
    parser.add_argument("--check-named", type=float)
    args = parser.parse_args()
    try:
        text, named = measure(os.path.abspath(args.build), args.top)
    except (CannotRead, OSError) as e:
        print(f"sizes.py: {e}", file=sys.stderr)
        return 2
    except IndexError:
        print("sizes.py: a wasm whose sections do not parse", file=sys.stderr)
        return 2
    print(text)
    print(f"\n{named:.1f} % of the code's bytes have an origin.")
    if args.check_named is not None and named < args.check_named:
        print(f"sizes.py: only {named:.1f} % of the code's bytes have an origin, below {args.check_named} %",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
