#!/bin/bash
# The single file's inflater (app/web/page_inflate.js), for browsers
# without DecompressionStream, on node: zlib data from Python's zlib of
# every kind of block (stored, fixed and dynamic codes, long runs, nothing
# at all) comes back as it went in, and damaged data is refused.
#   inflate_test.sh INFLATER
set -euo pipefail
source "$(dirname "$0")/../support/needs.sh"
needs node nodejs python3 python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import os, random, sys, zlib
work = sys.argv[1]
random.seed(7)
text = " ".join(random.choice(["reflexo", "estímulo", "resposta", "pálpebra", "joelho"]) for _ in range(20000))
cases = {
    "empty": (b"", 9),
    "stored": (os.urandom(70000), 0),
    "fixed": (b"abcabcabd" * 3, 1),
    "dynamic": (text.encode("utf-8"), 9),
    "long_runs": (b"\0" * 300000 + os.urandom(5000) + b"\xff" * 70000, 9),
    "random": (os.urandom(200000), 9),
}
for name, (data, level) in cases.items():
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)
    with open(os.path.join(work, name + ".z"), "wb") as f:
        f.write(zlib.compress(data, level))
whole = zlib.compress(text.encode("utf-8"), 9)
with open(os.path.join(work, "cut.z"), "wb") as f:
    f.write(whole[:len(whole) // 2])
with open(os.path.join(work, "no_header.z"), "wb") as f:
    f.write(b"\x00\x00" + whole[2:])
PY
node - "$1" "$work" <<'JS'
const fs = require('fs');
const path = require('path');
const [inflater, work] = process.argv.slice(2);
const quindoraInflate = new Function(fs.readFileSync(inflater, 'utf8') + '\nreturn quindoraInflate;')();
let failed = false;
for (const name of ['empty', 'stored', 'fixed', 'dynamic', 'long_runs', 'random']) {
  const got = Buffer.from(quindoraInflate(new Uint8Array(fs.readFileSync(path.join(work, name + '.z')))));
  const same = got.equals(fs.readFileSync(path.join(work, name)));
  console.log(`${same ? 'ok' : 'FAIL'}: ${name} inflated whole (${got.length} bytes)`);
  failed = failed || !same;
}
for (const name of ['cut', 'no_header']) {
  try {
    quindoraInflate(new Uint8Array(fs.readFileSync(path.join(work, name + '.z'))));
    console.log(`FAIL: ${name}: taken without an error`);
    failed = true;
  } catch (error) {
    console.log(`ok: ${name}: refused (${error.message})`);
  }
}
process.exit(failed ? 1 : 0);
JS
