#!/bin/bash
# One browser case (cases.py CASE ...) or the clients' own test
# (client_test.py), in ENGINE (chromium or firefox;
# chromium when the first word is the script), skipped or failed as
# needs.sh says without Python or the browser.
#   browser_case.sh [ENGINE] SCRIPT ARG...
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/needs.sh"
engine=chromium
case $1 in
  chromium | firefox) engine=$1; shift ;;
esac
script=$1
shift
needs python3 python3
case $engine in
  chromium) needs /usr/bin/chromium chromium ;;
  firefox) needs /usr/bin/firefox-esr firefox-esr ;;
esac
exec python3 "$here/$script" "$@"
