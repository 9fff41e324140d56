#!/bin/sh
# The template of the program's messages, from the sources POTFILES lists;
# each message names its files, not its lines, so that the template changes
# only when a message does.
#   make_pot.sh XGETTEXT SOURCE_DIR VERSION OUTPUT
set -eu
xgettext=$1 source=$2 version=$3 output=$4
cd "$source"
grep -v '^#' po/POTFILES | "$xgettext" --files-from=- --output="$output" \
  --language=C++ --from-code=UTF-8 --keyword=_ --add-comments=TRANSLATORS: --add-location=file \
  --package-name=quindora --package-version="$version" \
  --copyright-holder="Quindora maintainers" --msgid-bugs-address="maintainers@quindora.invalid"
