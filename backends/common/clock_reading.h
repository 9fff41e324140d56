// The steady and the system clock's time, read from clock_gettime as
// std::chrono's own now() reads them, but without the std::system_error
// that now() throws should the call fail: its messages are printf's, whose
// floating-point half would otherwise be in the browser edition's wasm.
#pragma once

#include <chrono>

namespace quindora {

std::chrono::steady_clock::time_point steadyClockNow();
std::chrono::system_clock::time_point systemClockNow();

}  // namespace quindora
