#!/bin/sh
# make_test_locale.sh DIR: generates pt_BR.UTF-8, the locale of a Brazilian
# desktop (a decimal comma), into DIR for tests that run with LOCPATH=DIR;
# no root needed. Without localedef the tests that need the locale say so
# themselves (and fail in CI), so this only reports it.
set -eu
dir=$1
[ -f "$dir/pt_BR.UTF-8/LC_CTYPE" ] && exit 0
if ! command -v localedef >/dev/null 2>&1; then
  echo "localedef is missing (Debian package locales): no test locale"
  [ "${CI:-}" = true ] && exit 1
  exit 0
fi
mkdir -p "$dir"
# localedef warns about the locale's own data and exits 1 for warnings only.
localedef -i pt_BR -f UTF-8 "$dir/pt_BR.UTF-8" || [ -f "$dir/pt_BR.UTF-8/LC_CTYPE" ]
