#!/bin/sh
# Renders the icon's PNG sizes from its SVG, into OUTDIR/NxN/ (this folder
# by default). The PNGs are kept in the tree so that building needs no SVG
# renderer; run this again after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
icon=org.quindora.quindora
sizes="16 22 24 32 48 64 128 256"

if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "render.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 77
fi
for size in $sizes; do
  mkdir -p "$out/${size}x$size"
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$out/${size}x$size/$icon.png" "$here/$icon.svg"
done
