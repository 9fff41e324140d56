#!/bin/sh
# Installs the Debian packages that building (and, with --test, testing)
# Quindora needs and that are missing. Uses apt-get as root, through sudo
# otherwise; names the packages when neither works. Never asks a question.
set -eu

usage() {
  echo "usage: $0 [--test | --web]   (--web: the browser edition's compiler too; --test: that and the test tools)" >&2
  exit 2
}

# gettext: the catalogues of the program's own messages (msgfmt), and the
# template's tools.
build_packages="cmake g++ make pkg-config libsdl2-dev libx11-dev libxext-dev libncurses-dev libgtest-dev zlib1g-dev console-setup-linux gettext"
# The browser tests (Chromium and Firefox; acorn, which reads the browser
# check as ES5), the window tests (X server,
# window manager, keys, screenshots, window properties, layouts),
# the terminal tests, the test locale, the fuzzers (clang with its runtimes),
# memcheck, the install checks (menu entry, metainfo, icons, man page, the
# course files' type and default program as xdg-mime asks on a plain desktop
# and on GLib's) and the package build.
# The browser edition: emscripten (with binaryen and its own clang), the
# Python that assembles the site and its Markdown module, which makes the
# teacher's guide's page, terser, which minifies the page's scripts, and zopfli,
# which deflates the single file's wasm.
web_packages="emscripten binaryen python3 python3-markdown terser zopfli"
test_packages="chromium firefox-esr node-acorn xvfb openbox xdotool imagemagick x11-utils x11-xkb-utils xkb-data tmux locales clang libclang-rt-14-dev valgrind desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin appstream librsvg2-bin man-db dpkg-dev file"
# npm installs the browser tests' pinned packages, the SCORM run-time and
# the accessibility checker (tests/browser/npm_packages.sh); a Node.js
# that brings its own npm needs no other.
command -v npm >/dev/null 2>&1 || test_packages="$test_packages npm"

packages="$build_packages"
case $# in
  0) ;;
  1) case $1 in
       --web) packages="$packages $web_packages" ;;
       --test) packages="$packages $web_packages $test_packages" ;;
       *) usage ;;
     esac ;;
  *) usage ;;
esac

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them as root: apt-get install$missing" >&2
  exit 1
fi

# sudo resets the environment, so the setting that keeps debconf from asking
# (keyboard-configuration would) goes in through env; no terminal to ask on
# either. Old configuration files are kept without a question.
apt() {
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$@" </dev/null
}

# The package lists are fetched only when one of the packages is not in
# them (a fresh machine, or lists too old to know it).
unknown=""
for package in $missing; do
  candidate=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then
    unknown="$unknown $package"
  fi
done
if [ -n "$unknown" ]; then
  echo "Updating the package lists (not known yet:$unknown)"
  apt update || true
fi

# shellcheck disable=SC2086 # one word a package
if ! apt install --no-install-recommends $missing &&
  # Lists that know the package but name a version the mirror has dropped.
  ! { [ -z "$unknown" ] && apt update && apt install --no-install-recommends $missing; }; then
  echo "Could not install:$missing" >&2
  echo "Install them as root: apt-get install$missing" >&2
  exit 1
fi
