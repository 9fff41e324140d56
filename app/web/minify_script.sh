#!/bin/sh
# Minifies a script as the browser edition ships it, with Debian's terser
# (the packages terser and node-terser): its compressor and its mangler of
# local names. The top level's names (Module, the page's globals, the
# program's functions) are kept, and what it writes is no newer JavaScript
# than it read: the browser check stays ES5.
#   minify_script.sh [FILE -o OUTPUT]     (without FILE: standard input to output)
set -eu
if ! command -v terser >/dev/null 2>&1; then
  echo "minify_script.sh: terser is missing: install the Debian package terser (scripts/install-deps.sh --web)" >&2
  exit 1
fi
# Debian's node modules, in reach of whichever node runs terser.
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" exec terser --compress --mangle --ecma 5 "$@"
