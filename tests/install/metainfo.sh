#!/bin/bash
# The installed AppStream metainfo passes appstreamcli without a single
# remark, pedantic ones included, on its own and against the installed tree
# (its launchable must be the installed menu entry). Its screenshot is the
# installed one: same file name, and the size the metainfo states.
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
