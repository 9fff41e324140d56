#!/bin/bash
# Each installed PNG icon is as large as the folder it sits in says.
set -uo pipefail
build=$1
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs identify imagemagick
install_tree "$build"
failures=0
for size in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  got=$(identify -format '%m %wx%h' "$png" 2>&1)
  if [ "$got" != "PNG ${size}x$size" ]; then
    echo "FAIL: ${png#"$root"} is '$got', not a ${size}x$size PNG"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
