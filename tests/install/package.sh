#!/bin/bash
# cpack builds the .deb into a scratch folder: named as Debian names it,
# holding the program and its desktop files under /usr, with the fields a
# package needs and the dependencies dpkg-shlibdeps read off the binary.
set -uo pipefail
build=$1 version=$2
app_id=org.quindora.quindora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/needs.sh"
needs cpack cmake dpkg-deb dpkg dpkg-shlibdeps dpkg-dev
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

arch=$(dpkg --print-architecture)
deb=$work/quindora_${version}_$arch.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work")"
  exit 1
fi

# field, and a pattern its whole value must match
while read -r field pattern; do
  value=$(dpkg-deb -f "$deb" "$field")
  grep -Eqx -- "$pattern" <<<"$value" || fail "$field is '$value', expected /$pattern/"
done <<EOF_FIELDS
Package       quindora
Version       $version
Architecture  $arch
Section       education
Maintainer    .+ <.+@.+>
Description   .*reflex behaviour.*
Depends       (.+, )?libc6 .*
Depends       (.+, )?libsdl2-2\\.0-0( \\(.*\\))?(, .+)?
EOF_FIELDS

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/quindora \
            usr/share/applications/$app_id.desktop \
            usr/share/metainfo/$app_id.metainfo.xml \
            usr/share/mime/packages/$app_id.xml \
            usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            usr/share/icons/hicolor/16x16/apps/$app_id.png \
            usr/share/icons/hicolor/256x256/apps/$app_id.png \
            usr/share/man/man1/quindora.1.gz \
            usr/share/doc/quindora/copyright \
            usr/share/quindora/screenshots/frames.png; do
  grep -qx "\./$path" <<<"$listing" || fail "the package has no /$path"
done
# Nothing outside /usr, and the program stripped as Debian ships programs.
outside=$(grep -v '^\./usr/' <<<"$listing" | grep -vx '\./')
[ -z "$outside" ] || fail "files outside /usr: $outside"
# The MIME and menu databases are the system's, remade by the triggers of
# shared-mime-info and desktop-file-utils on their folders: the package
# ships none of them and no maintainer script to make them.
made=$(grep -E '^\./usr/share/(mime/.|applications/mimeinfo\.cache$)' <<<"$listing" | grep -Ev '^\./usr/share/mime/packages/')
[ -z "$made" ] || fail "the package ships generated databases: $made"
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./((control|md5sums))?$')
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
dpkg-deb -x "$deb" "$work/tree"
file "$work/tree/usr/bin/quindora" | grep -q ', stripped' || fail "bin/quindora is not stripped"
[ "$failures" = 0 ]
