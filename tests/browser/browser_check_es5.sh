#!/bin/bash
# The browser check or the load check (app/web/browser_check.js,
# load_check.js) parses as ES5, by Debian's acorn: a browser too old for
# the course still reads it, and says so.
#   browser_check_es5.sh SCRIPT
set -euo pipefail
source "$(dirname "$0")/../support/needs.sh"
needs acorn node-acorn
acorn --ecma5 --silent "$1"
echo "$1 parses as ES5"
