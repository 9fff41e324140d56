#!/bin/bash
# One browser case (cases.py CASE ...) or a client's own test
# (client_test.py, bidi_client_test.py), in ENGINE (chromium or firefox),
# skipped or failed as needs.sh says without Python or the browser.
#   browser_case.sh ENGINE SCRIPT ARG...
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/needs.sh"
engine=$1
script=$2
shift 2
needs python3 python3
case $engine in
  chromium) needs /usr/bin/chromium chromium ;;
  firefox) needs /usr/bin/firefox-esr firefox-esr ;;
  *) echo "browser_case.sh: no engine $engine" >&2; exit 2 ;;
esac
exec python3 "$here/$script" "$@"
