#!/bin/bash
# The installed menu entry: valid for desktop-file-validate, with nothing
# left to hint at; under Education, bilingual, a tutor that names the
# shipped course by its title (as the build read it from the course file)
# and opens course files, and pointing at a program and an icon that the
# install puts in place.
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
title=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["title"])' "$build/content/course_frames.json")
[ -n "$title" ] || fail "the shipped course has no title in $build/content/course_frames.json"
# key, and a text its value must hold
while IFS='|' read -r key text; do
  grep -qF -- "$text" <<<"$(value "$key")" || fail "$key is '$(value "$key")', without '$text'"
done <<EOF_TEXTS
GenericName|tutor
GenericName\[pt\]|Tutor
Comment|“$title” (in Portuguese)
Comment|course file
Comment\[pt\]|“$title”
Comment\[pt\]|arquivo de curso
Keywords|$title;
Keywords\[pt\]|$title;
EOF_TEXTS
# key, and a pattern its whole value must match
while read -r key pattern; do
  if ! value "$key" | grep -Eqx -- "$pattern"; then
    fail "$key is '$(value "$key")', expected /$pattern/"
  fi
done <<'EOF_KEYS'
Type              Application
Name              Quindora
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
