#!/bin/bash
# The menu entry and the metainfo follow the shipped course's title: made
# from what a course's build writes (course_frames.json) of a course titled
# with a desktop entry's and XML's special characters, both stay valid and
# name that title, escaped where each format asks.
set -uo pipefail
source_dir=$1
# shellcheck source=tests/install/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
needs desktop-file-validate desktop-file-utils
needs appstreamcli appstream
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

title='Frações & decimais; <6.º ano> \ revisão'
python3 -c 'import json, sys; json.dump({"title": sys.argv[1], "frames": [["01", "a", ""]] * 12, "labels": {}},
                                       open(sys.argv[2], "w"), ensure_ascii=False)' "$title" "$work/course_frames.json"
if ! said=$(cmake -DFRAMES="$work/course_frames.json" -DSCREENSHOT_URL=https://quindora.invalid/frames.png \
                  -DSOURCE_DIR="$source_dir/desktop" -DOUTPUT_DIR="$work" -DAPP_ID="$app_id" \
                  -P "$source_dir/desktop/course_texts.cmake" 2>&1); then
  fail "course_texts.cmake failed: $said"
fi
entry=$work/$app_id.desktop
metainfo=$work/$app_id.metainfo.xml

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# The course's name is only a local one: the file's checks are metainfo.sh's.
report=$(appstreamcli validate --no-net --pedantic --explain "$metainfo" 2>&1)
if grep -Eq '^ *E: ' <<<"$report"; then
  fail "appstreamcli validate: $report"
fi

value() { sed -n "s/^$1=//p" "$entry"; }
escaped='Frações & decimais; <6.º ano> \\ revisão'
[ "$(value 'Comment\[pt\]')" = "Faça o curso “$escaped” ou abra um arquivo de curso" ] \
  || fail "Comment[pt] is '$(value 'Comment\[pt\]')'"
grep -qF -- ";Frações & decimais\\; <6.º ano> \\\\ revisão;" <<<"$(value Keywords)" \
  || fail "Keywords is '$(value Keywords)', without the title as one keyword"
said=$(python3 - "$metainfo" "$title" <<'EOF_PY'
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
summaries = [e.text for e in root.iter("summary")]
first = " ".join("".join(root.find("description")[0].itertext()).split())
if not all(f"“{sys.argv[2]}”" in text for text in summaries + [first]) or "12 short frames" not in first:
    print(f"the metainfo does not name the course “{sys.argv[2]}” of 12 frames: {summaries} {first}")
EOF_PY
)
[ -z "$said" ] || fail "$said"
[ "$failures" = 0 ]
