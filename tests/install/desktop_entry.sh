#!/bin/bash
# The installed menu entry: valid for desktop-file-validate, with nothing
# left to hint at; under Education, bilingual, opening course files, and
# pointing at a program and an icon that the install puts in place.
set -uo pipefail
build=$1
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs desktop-file-validate desktop-file-utils
install_tree "$build"
entry=$usr/share/applications/$app_id.desktop
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

report=$(desktop-file-validate "$entry" 2>&1)
status=$?
if [ "$status" != 0 ] || [ -n "$report" ]; then
  fail "desktop-file-validate (status $status): $report"
fi

value() { sed -n "s/^$1=//p" "$entry"; }
# key, and a pattern its whole value must match
while read -r key pattern; do
  if ! value "$key" | grep -Eqx -- "$pattern"; then
    fail "$key is '$(value "$key")', expected /$pattern/"
  fi
done <<'EOF_KEYS'
Type              Application
Name              Quindora
Comment           .*reflex behaviour.*\(in Portuguese\)
Comment\[pt\]     Curso programado sobre o comportamento reflexo
Categories        (.+;)?Education;(.+;)?
Keywords          (.+;)+
Keywords\[pt\]    (.+;)+
Terminal          false
MimeType          (.+;)?text/x-quindora-course;(.+;)?
EOF_KEYS

# Exec names the installed program, given the one file opened with it
# (as a path: the program reads files, not web addresses).
exec_line=$(value Exec)
if [ "$exec_line" != "quindora %f" ] || [ ! -x "$usr/bin/quindora" ]; then
  fail "Exec '$exec_line' is not the installed bin/quindora with %f"
fi
# Icon is a name, found in the hicolor theme at every size and as SVG.
icon=$(value Icon)
for dir in scalable 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  ls "$usr/share/icons/hicolor/$dir/apps/$icon".* >/dev/null 2>&1 || fail "no icon '$icon' in hicolor/$dir"
done
[ "$failures" = 0 ]
