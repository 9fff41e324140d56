#!/bin/bash
# The browser edition built for the browser tests, as `make web` builds it:
# scripts/build-web.sh over the native build the tests run from, into
# WEB_BUILD (site/, quindora.html and quindora-scorm.zip), with the example
# course of the guide in WEB_BUILD/curso-ciclo-da-agua/. Quick when
# nothing changed.
#   build_web.sh SOURCE_DIR HOST_BUILD_DIR WEB_BUILD
set -euo pipefail
source "$(dirname "$0")/../support/needs.sh"
needs emcmake emscripten node nodejs
cd "$1"
BUILD_DIR=$2 WEB_BUILD_DIR=$3 COURSE=docs/ciclo-da-agua.curso ./scripts/build-web.sh
for made in "$3/site/index.html" "$3/site/quindora.wasm" "$3/quindora.html" "$3/quindora-scorm.zip" \
            "$3/curso-ciclo-da-agua/site/index.html" "$3/curso-ciclo-da-agua/quindora-scorm.zip"; do
  [ -f "$made" ] || { echo "FAIL: the web build made no $made"; exit 1; }
done
