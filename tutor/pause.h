// The tutor's pauses: the clock read again and again until the time is up.
#pragma once

#include "console/console.h"

namespace quindora {

// Reads the clock until `seconds` have passed, also across midnight.
Task<void> pause(Console& console, double seconds);

}  // namespace quindora
