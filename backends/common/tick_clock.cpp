#include "backends/common/tick_clock.h"

#include <algorithm>
#include <ctime>

#include "backends/common/clock_reading.h"
#include "console/system_timer.h"

namespace quindora {
namespace {

// Ticks come at 1193182 / 65536 a second: a microsecond is 1193182 units of
// 1 / (65536 * 10^6) tick. Whole numbers throughout: no rounding drift.
constexpr std::int64_t kUnitsPerMicrosecond = 1193182;
constexpr std::int64_t kUnitsPerTick = 65536LL * 1'000'000;
constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000;

std::int64_t localMicrosecondsOfDay(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto fraction = duration_cast<microseconds>(now - system_clock::from_time_t(seconds)).count();
  if (fraction < 0 || fraction >= 1'000'000) fraction = 0;
  return (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1'000'000 +
         fraction;
}

}  // namespace

TickClock::TickClock()
    : TickClock(Sources{steadyClockNow, systemClockNow}) {}

TickClock::TickClock(Sources sources) : steadyNow_(std::move(sources.steadyNow)) {
  const auto now = sources.systemNow();
  start_ = steadyNow_();
  const std::int64_t us = localMicrosecondsOfDay(now);
  startTicks_ = ticksAt(us);
  // Past the timer's last tick of the day (see ticksAt) the start is that tick's.
  const std::int64_t units = us * kUnitsPerMicrosecond;
  startRemainder_ = units / kUnitsPerTick == startTicks_ ? units % kUnitsPerTick : 0;
}

TickClock::Position TickClock::position() const {
  using namespace std::chrono;
  const std::int64_t elapsed = std::max<std::int64_t>(duration_cast<microseconds>(steadyNow_() - start_).count(), 0);
  // Whole seconds apart, so that months of running cannot overflow.
  const std::int64_t secondUnits = elapsed / 1'000'000 * kUnitsPerMicrosecond;  // in 1/65536 ticks
  const std::int64_t units = secondUnits % 65536 * 1'000'000 + elapsed % 1'000'000 * kUnitsPerMicrosecond + startRemainder_;
  return Position{startTicks_ + secondUnits / 65536 + units / kUnitsPerTick, units % kUnitsPerTick};
}

std::uint32_t TickClock::ticks() const {
  return static_cast<std::uint32_t>(position().ticks % kTicksPerDay);
}

std::chrono::microseconds TickClock::untilNextTick() const {
  const std::int64_t left = kUnitsPerTick - position().unitsIntoTick;
  return std::chrono::microseconds((left + kUnitsPerMicrosecond - 1) / kUnitsPerMicrosecond);
}

std::uint32_t TickClock::ticksAt(std::int64_t microsecondsSinceMidnight) {
  std::int64_t us = microsecondsSinceMidnight % kMicrosecondsPerDay;
  if (us < 0) us += kMicrosecondsPerDay;
  const std::int64_t ticks = us * kUnitsPerMicrosecond / kUnitsPerTick;
  // At that rate a day has 1573042 ticks, the timer's day 1573040: the last
  // 0.14 s stay on the last tick, so the count wraps once, at midnight.
  return static_cast<std::uint32_t>(std::min<std::int64_t>(ticks, kTicksPerDay - 1));
}

}  // namespace quindora
