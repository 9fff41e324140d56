#!/bin/bash
# The PNG icons kept in desktop/icons/ are the SVG as render.sh draws it
# now: one that was not rendered again after a change of the SVG fails.
set -uo pipefail
source=$1
icons=$source/desktop/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/needs.sh"
needs rsvg-convert librsvg2-bin compare imagemagick
"$icons/render.sh" "$work" || exit 1
failures=0
for size in 16 22 24 32 48 64 128 256; do
  kept=$icons/${size}x$size/org.quindora.quindora.png
  # compare prints the count of pixels that differ.
  differ=$(compare -metric AE "$kept" "$work/${size}x$size/org.quindora.quindora.png" null: 2>&1)
  if [ "$differ" != 0 ]; then
    echo "FAIL: desktop/icons/${size}x$size differs from the SVG in $differ pixels; run desktop/icons/render.sh"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
