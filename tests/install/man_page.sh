#!/bin/bash
# The installed man pages, the English one and the Brazilian Portuguese one,
# format without a warning, have the same sections in their languages, name
# every place of README.md's keys table in that language (Keys, Teclas) and
# the variables of ENVIRONMENT; `man -L pt_BR quindora` finds the
# Portuguese page and `man -L C quindora` the English one.
set -uo pipefail
build=$1 source=$2
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs man man-db
install_tree "$build"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The text as read, on lines wide enough that no phrase is broken or hyphenated.
as_read() { MANWIDTH=1000 man -E UTF-8 -l "$1" 2>/dev/null; }

# check_page PAGE README_HEADING NAME_LINE SECTION... : the sections, in
# order, are the page's headings; the 5th is its keys, the 6th its
# environment, the 7th the one after.
check_page() {
  local page=$1 heading=$2 name_line=$3
  shift 3
  local sections=("$@")
  local warnings status text
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  status=$?
  if [ "$status" != 0 ] || [ -n "$warnings" ]; then
    fail "$page: man (status $status) warns: $warnings"
  fi
  text=$(as_read "$page")
  local headings
  headings=$(grep -E '^[^ ]' <<<"$text" | sed '1d;$d')
  [ "$headings" = "$(printf '%s\n' "${sections[@]}")" ] ||
    fail "$page: the sections are $(echo $headings | tr '\n' ' '), not ${sections[*]}"
  grep -Eq "^ +$name_line" <<<"$text" || fail "$page: the ${sections[0]} line is not '$name_line...'"
  local keys=${sections[4]} environment=${sections[5]} after=${sections[6]}
  for word in DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER TERM LC_MESSAGES LANG 80 30; do
    sed -n "/^$environment\$/,/^$after\$/p" <<<"$text" | grep -qw -- "$word" \
      || fail "$page: $environment does not mention $word"
  done
  for option in --help --version; do
    sed -n "/^${sections[3]}\$/,/^$keys\$/p" <<<"$text" | grep -q -- "^ *$option" \
      || fail "$page: ${sections[3]} has no entry for $option"
  done

  # The first column of each row of the README's table, quotes dropped,
  # must head an entry of the keys section.
  local entries places
  entries=$(sed -n "/^$keys\$/,/^$environment\$/p" <<<"$text" | sed 's/^ *//; s/[“”]//g')
  places=$(sed -n "/^## $heading\$/,/^## /p" "$source/README.md" | grep '^| ' | tail -n +2 \
           | cut -d'|' -f2 | sed 's/^ *//; s/ *$//; s/"//g')
  [ -n "$places" ] || fail "no $heading table in README.md"
  while read -r place; do
    [ -n "$place" ] || continue
    grep -qxF -- "$place" <<<"$entries" || fail "$page: no entry for '$place' under $keys"
  done <<<"$places"
}

check_page "$usr/share/man/man1/quindora.1.gz" Keys "quindora - " \
  NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT "EXIT STATUS" FILES
check_page "$usr/share/man/pt_BR/man1/quindora.1.gz" Teclas "quindora - " \
  NOME SINOPSE DESCRIÇÃO OPÇÕES TECLAS AMBIENTE "ESTADO DE SAÍDA" ARQUIVOS

# As a reader asks for them, from the installed tree.
for c in "pt_BR NOME" "C NAME"; do
  read -r language first <<<"$c"
  shown=$(MANPATH=$usr/share/man MANWIDTH=80 man -E UTF-8 -L "$language" quindora 2>&1)
  grep -qx "$first" <<<"$shown" || fail "man -L $language quindora does not show the $language page: $(head -3 <<<"$shown")"
done
[ "$failures" = 0 ]
