#!/bin/sh
# The browser edition's program as built holds no exception handling: no
# WebAssembly exception instruction (the old `try` form, which browsers
# deprecate, nor the new one), no tag section, and none of the JavaScript
# exceptions' imports (a throw, or calls made through invoke_ wrappers to
# catch one). Read from binaryen's disassembly of the shipped wasm; checked
# first on a module that has each, so that the disassembly is known to
# show them.
#   wasm_without_exceptions.sh WEB_BUILD
set -eu
. "$(dirname "$0")/../support/needs.sh"
needs wasm-dis binaryen
wasm=$1/site/quindora.wasm
[ -f "$wasm" ] || { echo "FAIL: no $wasm: the web build made none"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What handles exceptions, one match a line of the disassembly.
handling='^[[:space:]]*\((try|try_table|catch|catch_all|catch_ref|catch_all_ref|delegate|throw|throw_ref|rethrow)([[:space:]]|\)|$)|^[[:space:]]*\(tag |\(import "env" "(__cxa_throw|__cxa_rethrow|__resumeException|invoke_[a-z]+)"'

# A module that throws and catches with WebAssembly's exceptions, written
# in binaryen's text form and assembled: the disassembly must show it.
cat >"$work/handles.wat" <<'WAT'
(module
 (import "env" "invoke_vi" (func $invoke (param i32 i32)))
 (tag $thrown (param i32))
 (func $f (export "f") (param $x i32)
  (try
   (do (throw $thrown (local.get $x)))
   (catch $thrown (drop (pop i32)))
  )
 )
)
WAT
wasm-as --enable-exception-handling "$work/handles.wat" -o "$work/handles.wasm"
wasm-dis "$work/handles.wasm" -o "$work/handles.txt"
for shown in try catch throw tag invoke_vi; do
  grep -E "$handling" "$work/handles.txt" | grep -qw "$shown" ||
    { cat "$work/handles.txt"; echo "FAIL: the check does not see $shown in a module that has it"; exit 1; }
done

wasm-dis "$wasm" -o "$work/quindora.txt"
if grep -nE "$handling" "$work/quindora.txt" >"$work/found"; then
  head -20 "$work/found"
  echo "FAIL: $wasm handles exceptions ($(wc -l <"$work/found") lines of its disassembly)"
  exit 1
fi
echo "$wasm holds no exception handling"
