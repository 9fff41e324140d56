#!/bin/sh
# Builds the browser edition into build-web/ (site/, quindora.html and the
# SCORM package quindora-scorm.zip):
# the native build's generators first, then the program with emscripten.
# With COURSE, a course file, the same three forms of that course too, with
# the same program, in build-web/curso-NAME/ (NAME the file's, without
# .curso).
# Uses BUILD_DIR (the native build, default build), WEB_BUILD_DIR (default
# build-web), JOBS, QUINDORA_CMAKE_OPTIONS and COURSE as the Makefile sets them.
set -eu
cd "$(dirname "$0")/.."
host=${BUILD_DIR:-build}
web=${WEB_BUILD_DIR:-build-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
course=
if [ -n "${COURSE:-}" ]; then
  case $COURSE in
    *.curso) ;;
    *) echo "build-web.sh: COURSE=$COURSE: a course file's name ends in .curso" >&2; exit 2 ;;
  esac
  if [ ! -f "$COURSE" ] || [ ! -r "$COURSE" ]; then
    echo "build-web.sh: COURSE=$COURSE: there is no course file there to read" >&2
    exit 2
  fi
  course=$(cd "$(dirname "$COURSE")" && pwd)/$(basename "$COURSE")
fi

# The web preset (CMakePresets.json) names Debian's emscripten toolchain,
# as emcmake would; the release preset makes the native build.
if [ ! -f /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake ]; then
  echo "build-web.sh: emscripten is missing: install the Debian package emscripten (make web installs it)" >&2
  exit 1
fi
# Debian's emscripten runs its JavaScript tools on the node found on the
# path, which finds Debian's node modules (acorn) only when told where.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# shellcheck disable=SC2086 # the options are words
[ -f "$host/CMakeCache.txt" ] || cmake --preset release -B "$host" ${QUINDORA_CMAKE_OPTIONS:-}
cmake --build "$host" -j "$jobs" --target make_glyph_tables quindora_embed_course

# shellcheck disable=SC2086
cmake --preset web -B "$web" -DQUINDORA_HOST_TOOLS="$(cd "$host" && pwd)" -DQUINDORA_WEB_COURSE="$course" \
  ${QUINDORA_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$web" -j "$jobs"
echo "build-web.sh: $web/site/, $web/quindora.html and $web/quindora-scorm.zip are ready"
if [ -n "$course" ]; then
  name=$(basename "$course" .curso)
  echo "build-web.sh: the course $COURSE: $web/curso-$name/site/, $web/curso-$name/quindora.html and $web/curso-$name/quindora-scorm.zip are ready"
fi
