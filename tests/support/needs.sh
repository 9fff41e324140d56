# Sourced by the test scripts: a test that cannot run for want of a tool
# fails in CI (CI=true), naming the package to install, and is skipped
# elsewhere, saying so.

# missing WHAT PACKAGE: ends the test for want of WHAT.
missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 is missing: install the Debian package $2"
    exit 1
  fi
  echo "SKIP: $1 is missing (Debian package $2)"
  exit 77
}

# needs TOOL PACKAGE [TOOL PACKAGE...]: each tool on the path, or missing.
needs() {
  while [ $# -ge 2 ]; do
    command -v "$1" >/dev/null 2>&1 || missing "$1" "$2"
    shift 2
  done
}
