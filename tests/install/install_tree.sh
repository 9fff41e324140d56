# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this
# Sourced by the install checks: installs the build into a fresh DESTDIR
# with the prefix the .deb uses, and names the pieces of the tree.
# After `install_tree BUILD_DIR`: $work (removed on exit), $root (the
# DESTDIR), $usr, and $app_id.
app_id=org.quindora.quindora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

install_tree() {  # install_tree BUILD_DIR
  root=$work/root
  usr=$root/usr
  if ! DESTDIR=$root cmake --install "$1" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
  fi
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/needs.sh"
