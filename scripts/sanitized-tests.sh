#!/bin/sh
# The unit and scenario tests again in a build of their own under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the whole course
# through the replay tool under valgrind's memcheck.
set -eu
echo "sanitized tests: not yet written"
