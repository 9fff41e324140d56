#!/bin/bash
# The browser check or the load check (app/web/browser_check.js,
# load_check.js) parses as ES5, by Debian's acorn: a browser too old for
# the course still reads it, and says so. Given a page (.html), its first
# inline script, where the page ships the two as the minifier left them.
#   browser_check_es5.sh SCRIPT|PAGE
set -euo pipefail
source "$(dirname "$0")/../support/needs.sh"
needs acorn node-acorn python3 python3
script=$1
if [[ $1 == *.html ]]; then
  script=$(mktemp --suffix=.js)
  trap 'rm -f "$script"' EXIT
  python3 - "$1" "$script" <<'PY'
import re
import sys
found = re.search(r"<script>(.*?)</script>", open(sys.argv[1], encoding="utf-8").read(), re.S)
if not found:
    sys.exit(f"FAIL: {sys.argv[1]} has no inline script")
open(sys.argv[2], "w", encoding="utf-8").write(found.group(1))
PY
fi
acorn --ecma5 --silent "$script"
echo "$1 parses as ES5"
