#!/bin/bash
# The browser edition built for the browser tests, as `make web` builds it:
# scripts/build-web.sh over the native build the tests run from, into
# WEB_BUILD (site/, quindora.html and quindora-scorm.zip), with the example
# course of the guide in WEB_BUILD/curso-ciclo-da-agua/ and the guide's
# five-frame course, as the guide prints it, in
# WEB_BUILD/curso-as-plantas-e-a-luz/ (make web COURSE= of each, one after
# the other). Quick when nothing changed.
#   build_web.sh SOURCE_DIR HOST_BUILD_DIR WEB_BUILD
set -euo pipefail
source "$(dirname "$0")/../support/needs.sh"
needs emcmake emscripten node nodejs python3 python3
cd "$1"
BUILD_DIR=$2 WEB_BUILD_DIR=$3 COURSE=docs/ciclo-da-agua.curso ./scripts/build-web.sh
guide_course=$3/guide-course/as-plantas-e-a-luz.curso
python3 tests/browser/guide_course.py "$guide_course"
BUILD_DIR=$2 WEB_BUILD_DIR=$3 COURSE=$guide_course ./scripts/build-web.sh
for made in "$3/site/index.html" "$3/site/quindora.wasm" "$3/quindora.html" "$3/quindora-scorm.zip" \
            "$3/curso-ciclo-da-agua/site/index.html" "$3/curso-ciclo-da-agua/quindora-scorm.zip" \
            "$3/curso-as-plantas-e-a-luz/quindora.html" "$3/curso-as-plantas-e-a-luz/quindora-scorm.zip"; do
  [ -f "$made" ] || { echo "FAIL: the web build made no $made"; exit 1; }
done
