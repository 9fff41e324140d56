// The PC's time of day in timer ticks: a monotonic clock anchored to the
// local time of day when it is made, so that a change of the system time
// or of summer time cannot make a pause stall or jump.
#pragma once

#include <chrono>
#include <cstdint>

namespace quindora {

class TickClock {
 public:
  TickClock();

  std::uint32_t ticks() const;

  // The ticks at a time of day given in microseconds since midnight (any
  // count of days on: only the time of day counts).
  static std::uint32_t ticksAt(std::int64_t microsecondsSinceMidnight);

 private:
  std::chrono::steady_clock::time_point start_;
  std::int64_t startMicroseconds_ = 0;  // local time of day at start_
};

}  // namespace quindora
