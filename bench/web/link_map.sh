#!/bin/sh
# Runs a link whose linker prints its map (-Wl,--print-map) and keeps the
# map in MAP_FILE: emscripten passes no map file option to its linker.
#   link_map.sh MAP_FILE LINK_COMMAND...
set -eu
map=$1
shift
"$@" >"$map.new"
mv "$map.new" "$map"
