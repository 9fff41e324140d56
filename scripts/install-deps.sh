#!/bin/sh
# Installs the Debian packages that building (and, with --test, testing)
# Quindora needs and that are missing. Uses apt-get as root, through sudo
# otherwise; names the packages when neither works.
set -eu

build_packages="cmake g++ make pkg-config libsdl2-dev libncurses-dev libgtest-dev zlib1g-dev console-setup-linux"
# The window and terminal tests, the fuzzers (clang with its runtimes), memcheck,
# the install checks and the package build.
test_packages="xvfb xdotool openbox imagemagick x11-xkb-utils xkb-data tmux clang libclang-rt-14-dev valgrind desktop-file-utils appstream librsvg2-bin dpkg-dev file"

packages="$build_packages"
if [ "${1:-}" = "--test" ]; then
  packages="$packages $test_packages"
fi

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them as root: apt-get install$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! $run apt-get install -y --no-install-recommends $missing; then
  $run apt-get update && $run apt-get install -y --no-install-recommends $missing || {
    echo "Could not install:$missing" >&2
    echo "Install them as root: apt-get install$missing" >&2
    exit 1
  }
fi
