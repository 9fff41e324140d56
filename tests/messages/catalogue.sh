#!/bin/bash
# The message catalogues against the sources: the template is what
# xgettext makes of the sources now; every catalogue passes msgfmt --check
# and translates every message of the template, no more, none fuzzy; and
# every source that marks a message is one the template is made from.
#   catalogue.sh SOURCE_DIR VERSION
set -uo pipefail
source_dir=$1 version=$2
source "$(dirname "$0")/../support/needs.sh"
needs xgettext gettext msgfmt gettext msgcmp gettext
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
po=$source_dir/po

"$po/make_pot.sh" xgettext "$source_dir" "$version" "$work/fresh.pot" || fail "xgettext"
if ! diff <(grep -v '^"POT-Creation-Date: ' "$po/quindora.pot") <(grep -v '^"POT-Creation-Date: ' "$work/fresh.pot") \
     >"$work/pot.diff"; then
  fail "po/quindora.pot is not the sources' template: cmake --build build --target quindora_update_po"
  cat "$work/pot.diff"
fi

while read -r language; do
  [ -n "$language" ] || continue
  catalogue=$po/$language.po
  statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1) || fail "$language: msgfmt --check: $statistics"
  case $statistics in
    *fuzzy* | *untranslated*) fail "$language: not every message is translated: $statistics" ;;
  esac
  LC_ALL=C msgcmp "$catalogue" "$work/fresh.pot" >"$work/cmp" 2>&1 || { fail "$language: messages missing"; cat "$work/cmp"; }
  LC_ALL=C msgcmp --use-untranslated "$work/fresh.pot" "$catalogue" >"$work/cmp" 2>&1 ||
    { fail "$language: messages the sources no longer have"; cat "$work/cmp"; }
  ! grep -q '^#~' "$catalogue" || fail "$language: obsolete messages (#~) are left"
  echo "$language: $statistics"
done < <(grep -v '^#' "$po/LINGUAS")

# messageText (po/messages.h) reads %s, %d, %zu and %% only.
for catalogue in "$po/quindora.pot" "$po"/*.po; do
  others=$(grep -E '^(msgid|msgstr|")' "$catalogue" | grep -v '^"[A-Za-z-]*: ' | sed -E 's/%(s|d|zu|%)//g' | grep -F '%')
  [ -z "$others" ] || fail "$(basename "$catalogue"): placeholders messageText does not read: $others"
done

listed=$(grep -v '^#' "$po/POTFILES" | sort)
for file in $listed; do
  [ -f "$source_dir/$file" ] || fail "po/POTFILES names $file, which is not there"
done
marking=$(cd "$source_dir" && grep -rlE '(^|[^A-Za-z0-9_])_\("' --include='*.cpp' --include='*.h' \
          app backends console tutor content tools | sort)
unlisted=$(comm -13 <(echo "$listed") <(echo "$marking"))
[ -z "$unlisted" ] || fail "sources that mark messages are not in po/POTFILES: $unlisted"
[ "$failures" = 0 ]
