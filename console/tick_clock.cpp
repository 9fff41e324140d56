#include "console/tick_clock.h"

#include <algorithm>
#include <ctime>

#include "console/backend.h"

namespace quindora {

TickClock::TickClock() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  start_ = steady_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto fraction = duration_cast<microseconds>(now - system_clock::from_time_t(seconds)).count();
  if (fraction < 0 || fraction >= 1'000'000) fraction = 0;
  startMicroseconds_ =
      (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1'000'000 +
      fraction;
}

std::uint32_t TickClock::ticks() const {
  using namespace std::chrono;
  const auto elapsed = duration_cast<microseconds>(steady_clock::now() - start_).count();
  return ticksAt(startMicroseconds_ + elapsed);
}

std::uint32_t TickClock::ticksAt(std::int64_t microsecondsSinceMidnight) {
  constexpr std::int64_t kMicrosecondsPerDay = 86'400'000'000;
  std::int64_t us = microsecondsSinceMidnight % kMicrosecondsPerDay;
  if (us < 0) us += kMicrosecondsPerDay;
  // 1193182 / 65536 ticks a second, in whole numbers: no rounding drift.
  const std::int64_t ticks = us * 1193182 / (65536LL * 1'000'000);
  // At that rate a day has 1573042 ticks, the timer's day 1573040: the last
  // 0.14 s stay on the last tick, so the count wraps once, at midnight.
  return static_cast<std::uint32_t>(std::min<std::int64_t>(ticks, kTicksPerDay - 1));
}

}  // namespace quindora
