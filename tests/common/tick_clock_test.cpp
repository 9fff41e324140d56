/*
 * Checks a clock that turns microseconds since midnight into timer ticks, about 18.2 a second.
 * Fixed times go straight to the conversion; a live clock is then compared with that conversion
 * applied to the local time of day.
 */
#include "backends/common/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "console/system_timer.h"

namespace quindora {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

TEST(TickClock, CountsTimerTicksSinceMidnight) {
  struct Case { std::int64_t us; std::uint32_t ticks; };
  // Fractions are dropped: 54,925 µs is just short of a tick, 54,926 just past. Days wrap, so
  // three days and an hour count as one hour, 65543.
  for (const Case c : {Case{0, 0}, Case{54'925, 0}, Case{54'926, 1}, Case{kSecond, 18},
                       Case{3600 * kSecond, 65543}, Case{36000 * kSecond, 655434},
                       Case{86399 * kSecond, 1573024}, Case{86399'990'000, kTicksPerDay - 1},
                       Case{86400 * kSecond, 0}, Case{86401 * kSecond, 18},
                       Case{3 * 86400 * kSecond + 3600 * kSecond, 65543}}) {
    SCOPED_TRACE(c.us);
    EXPECT_EQ(TickClock::ticksAt(c.us), c.ticks);
    EXPECT_LT(TickClock::ticksAt(c.us), kTicksPerDay);
  }
}

TEST(TickClock, StartsAtTheLocalTimeOfDay) {
  // Three hours west of Greenwich, without needing the time zone database.
  setenv("TZ", "BRT3", 1);
  tzset();
  const TickClock clock;
  const std::time_t now = std::time(nullptr);
  const std::int64_t local = ((now - 3 * 3600) % 86400 + 86400) % 86400;
  const std::int64_t expected = TickClock::ticksAt(local * kSecond);
  const std::int64_t got = clock.ticks();
  // Within a second, unless midnight falls in between.
  if (local > 2 && local < 86398) {
    // One second is about 18.2 ticks, so 19 covers the fraction std::time drops.
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected), 19.0);
  }
}

}  // namespace
}  // namespace quindora
