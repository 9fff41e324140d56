#!/bin/sh
# Measures the program beside a minimal SDL2 floor and prints one table.
# Usage: bench/run.sh BUILD_DIR
set -eu
echo "benchmarks: not yet written"
