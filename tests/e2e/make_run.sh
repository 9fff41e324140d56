#!/bin/sh
# `make run` starts the program that the build made: the command it runs
# names the built binary.
#   make_run.sh SOURCE_DIR BUILD_DIR
set -eu
. "$(dirname "$0")/../support/needs.sh"
needs make make
command=$(make -s -n -C "$1" run BUILD_DIR="$2" | tail -n 1)
if [ ! -x "$command" ]; then
  echo "make run would start '$command', which is not the built program"
  exit 1
fi
echo "make run starts $command"
