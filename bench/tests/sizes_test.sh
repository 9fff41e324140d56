#!/bin/sh
# bench/web/sizes.py on the browser edition as built: every table there,
# over 90 % of the code section's bytes given an origin, the origins adding
# up to the code section and the script's parts to the whole script; and a
# wasm that is not the shipped one refused rather than named.
#   sizes_test.sh WEB_BUILD_DIR
set -eu
. "$(dirname "$0")/../../tests/support/needs.sh"
needs python3 python3 node nodejs gzip gzip
sizes=$(dirname "$0")/../web/sizes.py
out=$(mktemp)
other=$(mktemp -d)
trap 'rm -rf "$out" "$other"' EXIT
python3 "$sizes" "$1" --check-named 90 >"$out" || { cat "$out"; echo "FAIL: sizes.py failed"; exit 1; }
cat "$out"
for row in '| code |' '| the tutor (tutor/) |' '| the console (console/) |' '| the course and its reader (content/) |' \
           '| libc++ |' "| coroutines' bodies" '| catch clauses' "| emscripten's runtime" \
           '| the linker'"'"'s library backends/browser/web_device.js |' '| the whole '; do
  grep -qF "$row" "$out" || { echo "FAIL: no row $row"; exit 1; }
done
# The bytes column of a table, from its header on: rows add up to a total.
awk '
  function bytes(cell) { gsub(/[ ,]/, "", cell); return cell + 0 }
  /^\| section \|/ { t = "section"; next }
  /^\| code by origin \|/ { t = "origin"; next }
  /^\| the script.s parts \|/ { t = "script"; next }
  !/^\|/ { t = "" }
  t == "section" && $0 ~ /^\| code \|/ { split($0, f, "|"); code = bytes(f[3]) }
  t == "origin" && !/---/ { split($0, f, "|"); origins += bytes(f[4]) }
  t == "script" && !/---/ {
    split($0, f, "|")
    if (f[2] ~ /the whole/) whole = bytes(f[3]); else parts += bytes(f[3])
  }
  END {
    if (code == 0 || origins != code) { print "FAIL: the origins add up to " origins ", the code section is " code; exit 1 }
    if (whole == 0 || parts != whole) { print "FAIL: the script parts add up to " parts ", the script is " whole; exit 1 }
  }' "$out"

# A shipped wasm other than the named link's: no table of another program.
mkdir -p "$other/site" "$other/bench"
ln -s "$(cd "$1" && pwd)/bench/sizes" "$other/bench/sizes"
cp "$1/site/quindora.js" "$other/site/"
python3 -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[-1] ^= 1
open(sys.argv[2], "wb").write(data)' "$1/site/quindora.wasm" "$other/site/quindora.wasm"
status=0
python3 "$sizes" "$other" >"$out" 2>&1 || status=$?
if [ "$status" != 2 ] || ! grep -q "is not the shipped" "$out"; then
  cat "$out"
  echo "FAIL: sizes.py read a wasm that is not the shipped one (status $status)"
  exit 1
fi
echo "the size table names the shipped program's bytes"
