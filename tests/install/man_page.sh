#!/bin/bash
# The installed man page formats without a warning, has the sections a
# reader looks for, and names every place of README.md's Keys table.
set -uo pipefail
build=$1 source=$2
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs man man-db
install_tree "$build"
page=$usr/share/man/man1/quindora.1.gz
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
status=$?
if [ "$status" != 0 ] || [ -n "$warnings" ]; then
  fail "man (status $status) warns: $warnings"
fi

# The text as read, on lines wide enough that no phrase is broken or hyphenated.
text=$(MANWIDTH=1000 man -E UTF-8 -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION KEYS ENVIRONMENT "EXIT STATUS" FILES; do
  grep -qx "$section" <<<"$text" || fail "no $section section"
done
grep -Eq '^ +quindora - ' <<<"$text" || fail "the NAME line is not 'quindora - ...'"
for word in DISPLAY WAYLAND_DISPLAY 80 30; do
  sed -n '/^ENVIRONMENT$/,/^EXIT STATUS$/p' <<<"$text" | grep -qw -- "$word" \
    || fail "ENVIRONMENT does not mention $word"
done

# The first column of each row of the Keys table, quotes dropped, must head
# an entry of KEYS.
keys=$(sed -n '/^KEYS$/,/^ENVIRONMENT$/p' <<<"$text" | sed 's/^ *//; s/[“”]//g')
places=$(sed -n '/^## Keys/,/^## /p' "$source/README.md" | grep '^| ' | tail -n +2 \
         | cut -d'|' -f2 | sed 's/^ *//; s/ *$//; s/"//g')
[ -n "$places" ] || fail "no Keys table in README.md"
while read -r place; do
  [ -n "$place" ] || continue
  grep -qxF -- "$place" <<<"$keys" || fail "no entry for '$place' under KEYS"
done <<<"$places"
[ "$failures" = 0 ]
