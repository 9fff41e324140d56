#include "backends/common/clock_reading.h"

#include <ctime>

namespace quindora {
namespace {

// A clock that cannot be read stands still at its epoch (the C library's
// clocks on Linux and in the browser do not fail).
template <typename Clock>
typename Clock::time_point readClock(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0) return {};
  return typename Clock::time_point(std::chrono::duration_cast<typename Clock::duration>(
      std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace

std::chrono::steady_clock::time_point steadyClockNow() { return readClock<std::chrono::steady_clock>(CLOCK_MONOTONIC); }

std::chrono::system_clock::time_point systemClockNow() { return readClock<std::chrono::system_clock>(CLOCK_REALTIME); }

}  // namespace quindora
