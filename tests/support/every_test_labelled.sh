#!/bin/sh
# Every test of a build carries exactly one of the test labels, so that
# `ctest -L LABEL` picks each kind of test and no test is left out of all.
#   every_test_labelled.sh CTEST BUILD_DIR LABEL...
set -eu
export LC_ALL=C
ctest=$1
build=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tests [CTEST_OPTION...]: the names of the tests ctest would pick, one a
# line; -FA keeps out the fixtures' set-up tests that ctest would add.
tests() {
  "$ctest" --test-dir "$build" -N -FA '.*' "$@" | sed -n 's/^ *Test  *#[0-9]*: //p'
}

tests | sort >"$work/all"
[ -s "$work/all" ] || { echo "FAIL: ctest lists no test in $build"; exit 1; }
: >"$work/labelled"
for label in "$@"; do
  tests -L "^$label\$" >"$work/$label"
  echo "$label: $(grep -c . "$work/$label")"
  cat "$work/$label" >>"$work/labelled"
done
sort "$work/labelled" >"$work/labelled.sorted"
unlabelled=$(comm -23 "$work/all" "$work/labelled.sorted")
twice=$(uniq -d "$work/labelled.sorted")
[ -z "$unlabelled" ] || printf 'FAIL: tests without one of the labels (%s):\n%s\n' "$*" "$unlabelled"
[ -z "$twice" ] || printf 'FAIL: tests with more than one of the labels:\n%s\n' "$twice"
[ -z "$unlabelled$twice" ] || exit 1
echo "each of the $(grep -c . "$work/all") tests has exactly one label"
