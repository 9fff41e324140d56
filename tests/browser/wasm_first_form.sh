#!/bin/sh
# The browser edition's program as built uses nothing of WebAssembly beyond
# its first form (no sign extension, bulk memory, mutable globals'
# imports...), which is what the browser check (app/web/browser_check.js)
# compiles to decide whether a browser can run the course. Binaryen's
# validator with every later feature off reads it; it is first shown a
# module that uses one, so that it is known to refuse such.
#   wasm_first_form.sh WEB_BUILD
set -eu
. "$(dirname "$0")/../support/needs.sh"
needs wasm-opt binaryen
wasm=$1/site/quindora.wasm
[ -f "$wasm" ] || { echo "FAIL: no $wasm: the web build made none"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/later.wat" <<'WAT'
(module
 (func (export "f") (param $x i32) (result i32)
  (i32.extend8_s (local.get $x))
 )
)
WAT
wasm-as --enable-sign-ext "$work/later.wat" -o "$work/later.wasm"
if wasm-opt --mvp-features "$work/later.wasm" -o "$work/out.wasm" >"$work/log" 2>&1; then
  echo "FAIL: the validator takes a module that uses sign extension with every later feature off"
  exit 1
fi

if ! wasm-opt --mvp-features "$wasm" -o "$work/out.wasm" >"$work/log" 2>&1; then
  grep -m 20 -A 3 'validator error' "$work/log" || head -20 "$work/log"
  echo "FAIL: $wasm uses WebAssembly beyond its first form: the browser check must try what it uses"
  exit 1
fi
echo "$wasm uses WebAssembly's first form only"
