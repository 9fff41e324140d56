#!/bin/sh
# Builds the fuzz targets with clang and runs each from its seed corpus.
# Usage: fuzz/run.sh [--seconds N]
set -eu
echo "fuzz targets: not yet written"
