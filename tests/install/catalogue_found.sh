#!/bin/bash
# The installed program finds the installed catalogue: its answers are in
# Brazilian Portuguese under LANG=pt_BR.UTF-8 and in English under LANG=C,
# wherever the tree is installed (the .deb's prefix is not the build's).
#   catalogue_found.sh BUILD_DIR LOCPATH
set -uo pipefail
build=$1 locpath=$2
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
[ -f "$locpath/pt_BR.UTF-8/LC_CTYPE" ] || missing "the pt_BR.UTF-8 test locale (from localedef)" locales
install_tree "$build"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for c in "C Usage: quindora [OPTION] [COURSE]" "pt_BR.UTF-8 Uso: quindora [OPÇÃO] [CURSO]"; do
  read -r language usage <<<"$c"
  said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$language" LOCPATH="$locpath" "$usr/bin/quindora" --help)
  echo "$language: $(head -1 <<<"$said")"
  [ "$(head -1 <<<"$said")" = "$usage" ] || fail "under LANG=$language the help begins '$(head -1 <<<"$said")'"
done
[ "$failures" = 0 ]
