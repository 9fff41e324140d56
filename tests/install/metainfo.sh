#!/bin/bash
# The installed AppStream metainfo passes appstreamcli without a single
# remark, pedantic ones included, on its own and against the installed tree
# (its launchable must be the installed menu entry). Its screenshot is the
# installed one: same file name, and the size the metainfo states. Its
# summary and first paragraphs name the shipped course by its title and
# frame count, as the build read them from the course file.
set -uo pipefail
build=$1
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs appstreamcli appstream file file
install_tree "$build"
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Without network access: the screenshot's web address is not checked.
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  local report status
  report=$("$@" 2>&1)
  status=$?
  if [ "$status" != 0 ] || grep -Eq '^ *[EWIP]: ' <<<"$report"; then
    fail "$what (status $status):"
    echo "$report"
  fi
}
check "appstreamcli validate" appstreamcli validate --no-net --pedantic --strict --explain "$metainfo"
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net --pedantic --strict --explain "$root"

# The component id names the file, the desktop entry and the icon.
grep -q "<id>$app_id</id>" "$metainfo" || fail "the component id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the launchable is not $app_id.desktop"

# Each summary and the first paragraph in each language, read as XML.
read_texts=$(cat <<'EOF_PY'
import json, sys
import xml.etree.ElementTree as tree
course = json.load(open(sys.argv[2]))
lang = "{http://www.w3.org/XML/1998/namespace}lang"
root = tree.parse(sys.argv[1]).getroot()
texts = [(e.get(lang, "en"), " ".join("".join(e.itertext()).split())) for e in root.iter()
         if e.tag == "summary" or (e.tag == "p" and e in list(root.find("description")))]
for language in ("en", "pt"):
    said = [text for l, text in texts if l == language]
    if len(said) < 2 or not all(f"“{course['title']}”" in text for text in said[:2]):
        print(f"the {language} summary and first paragraph do not name the course “{course['title']}”: {said[:2]}")
    elif str(len(course["frames"])) not in said[1]:
        print(f"the {language} first paragraph gives no frame count {len(course['frames'])}: {said[1]}")
EOF_PY
)
said=$(python3 -c "$read_texts" "$metainfo" "$build/content/course_frames.json" 2>&1)
[ -z "$said" ] || fail "$said"

image=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1 \2 \3|p' "$metainfo")
read -r width height url <<<"$image"
shot=$usr/share/quindora/screenshots/${url##*/}
if [ -z "$image" ]; then
  fail "no source screenshot image with width and height"
elif [ ! -f "$shot" ]; then
  fail "the screenshot $url is not installed as ${shot#"$root"}"
elif ! file "$shot" | grep -q "PNG image data, $width x $height,"; then
  fail "the installed screenshot is not a ${width}x$height PNG: $(file -b "$shot")"
fi
[ "$failures" = 0 ]
