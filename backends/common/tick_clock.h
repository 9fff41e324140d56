// The PC's time of day in timer ticks: a monotonic clock anchored to the
// local time of day when it is made, so that a change of the system time
// or of summer time cannot make a pause stall or jump. From the anchor on it
// counts ticks at the timer's rate and wraps after the timer's day, as the
// PC's count does, so that a pause across midnight lasts its time too.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace quindora {

class TickClock {
 public:
  // Where the clock reads the time: a steady clock for the ticks, the
  // system clock once, for the anchor. Tests substitute clocks they set.
  struct Sources {
    std::function<std::chrono::steady_clock::time_point()> steadyNow;
    std::function<std::chrono::system_clock::time_point()> systemNow;
  };

  // On std::chrono's steady and system clocks.
  TickClock();
  explicit TickClock(Sources sources);

  std::uint32_t ticks() const;
  // How long until the count next moves: a wait on the clock need not wake
  // before then.
  std::chrono::microseconds untilNextTick() const;

  // The ticks at a time of day given in microseconds since midnight (any
  // count of days on: only the time of day counts).
  static std::uint32_t ticksAt(std::int64_t microsecondsSinceMidnight);

 private:
  struct Position {
    std::int64_t ticks;          // since the last midnight before the start, not wrapped
    std::int64_t unitsIntoTick;  // in 1/(65536 * 10^6) ticks
  };
  Position position() const;

  std::function<std::chrono::steady_clock::time_point()> steadyNow_;
  std::chrono::steady_clock::time_point start_;
  std::uint32_t startTicks_ = 0;      // the tick at start_
  std::int64_t startRemainder_ = 0;   // how far into that tick, in 1/(65536 * 10^6) ticks
};

}  // namespace quindora
