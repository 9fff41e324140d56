// The terminal backend as the program's entry sees it: a text terminal, on ncursesw.
// Its device types stay in the backend's own sources and internal headers.
#pragma once

#include "backends/host/backend_choice.h"

namespace quindora {

// Says whether the device is there and opens the backend on it.
BackendCandidate terminalCandidate();

}  // namespace quindora
