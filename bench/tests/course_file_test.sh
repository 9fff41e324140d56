#!/bin/sh
# The course file reader's timer runs and prints its three figures: the
# 99-frame course's and the shipped course's medians, and the size of the
# 99-frame file. How long they take is the benchmark's business.
#   course_file_test.sh TIMER SHIPPED_COURSE
set -eu
said=$("$1" 3 "$2")
echo "$said"
echo "$said" | grep -Eq '^[0-9]+\.[0-9]{3} [0-9]+\.[0-9]{3} [0-9]+$' || { echo "FAIL: not three figures"; exit 1; }
