#!/bin/bash
# cmake --install puts exactly the program and its desktop files in place:
# the built binary, the man pages as gzip of the source pages, the message
# catalogue as built, the teacher's guide as written, the course files' MIME
# package alone (the databases made from it are the system's).
set -uo pipefail
build=$1 quindora=$2 source=$3
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
install_tree "$build"
failures=0

expected=$(sort <<EOF_LIST
bin/quindora
share/applications/$app_id.desktop
share/doc/quindora/copyright
share/doc/quindora/ciclo-da-agua.curso
share/doc/quindora/guia-do-professor.md
share/doc/quindora/oficina.png
share/locale/pt_BR/LC_MESSAGES/quindora.mo
share/metainfo/$app_id.metainfo.xml
share/mime/packages/$app_id.xml
share/icons/hicolor/scalable/apps/$app_id.svg
share/icons/hicolor/16x16/apps/$app_id.png
share/icons/hicolor/22x22/apps/$app_id.png
share/icons/hicolor/24x24/apps/$app_id.png
share/icons/hicolor/32x32/apps/$app_id.png
share/icons/hicolor/48x48/apps/$app_id.png
share/icons/hicolor/64x64/apps/$app_id.png
share/icons/hicolor/128x128/apps/$app_id.png
share/icons/hicolor/256x256/apps/$app_id.png
share/man/man1/quindora.1.gz
share/man/pt_BR/man1/quindora.1.gz
share/quindora/screenshots/frames.png
EOF_LIST
)
actual=$(cd "$usr" 2>/dev/null && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: installed files differ from the list (< expected, > installed):"
  diff <(echo "$expected") <(echo "$actual") | grep '^[<>]'
  failures=$((failures + 1))
fi
if [ -n "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" ]; then
  echo "FAIL: files installed outside the prefix: $(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)"
  failures=$((failures + 1))
fi

if [ ! -x "$usr/bin/quindora" ] || ! cmp -s "$usr/bin/quindora" "$quindora"; then
  echo "FAIL: bin/quindora is not the built program, or not executable"
  failures=$((failures + 1))
fi
for c in "man1 quindora.1" "pt_BR/man1 quindora.pt_BR.1"; do
  read -r dir page <<<"$c"
  if ! gzip -dc "$usr/share/man/$dir/quindora.1.gz" 2>/dev/null | cmp -s - "$source/desktop/$page"; then
    echo "FAIL: the installed man page $dir/quindora.1.gz is not the gzipped desktop/$page"
    failures=$((failures + 1))
  fi
  # Debian wants no file name or time stamp inside (gzip -n): bytes 4-7 are the time.
  if [ "$(od -An -tx1 -j3 -N5 "$usr/share/man/$dir/quindora.1.gz" | tr -d ' ')" != "0000000000" ]; then
    echo "FAIL: the gzip header of the man page $dir/quindora.1.gz holds a name or a time stamp"
    failures=$((failures + 1))
  fi
done
if ! cmp -s "$usr/share/locale/pt_BR/LC_MESSAGES/quindora.mo" "$build/locale/pt_BR/LC_MESSAGES/quindora.mo"; then
  echo "FAIL: the installed catalogue is not the build's"
  failures=$((failures + 1))
fi
for doc in guia-do-professor.md oficina.png; do
  if ! cmp -s "$usr/share/doc/quindora/$doc" "$source/docs/$doc"; then
    echo "FAIL: the installed $doc is not docs/$doc"
    failures=$((failures + 1))
  fi
done
if ! cmp -s "$usr/share/doc/quindora/copyright" "$source/LICENSE" || ! grep -q '^MIT License$' "$source/LICENSE"; then
  echo "FAIL: the installed copyright file is not the MIT terms of LICENSE"
  failures=$((failures + 1))
fi
[ "$failures" = 0 ]
