#!/bin/bash
# One browser case (cases.py CASE ...) or the client's own test
# (client_test.py ...), skipped or failed as needs.sh says without Python
# or Chromium.
#   browser_case.sh SCRIPT ARG...
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/needs.sh"
needs python3 python3 /usr/bin/chromium chromium
script=$1
shift
exec python3 "$here/$script" "$@"
