// The window backend as the program's entry sees it: the window, on SDL2 (a desktop display).
// Its device types stay in the backend's own sources and internal headers.
#pragma once

#include "backends/host/backend_choice.h"

namespace quindora {

// Says whether the device is there and opens the backend on it.
BackendCandidate windowCandidate();

}  // namespace quindora
