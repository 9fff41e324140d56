// The clock under a system time that changes: set back, set forward, across
// midnight. The tick count follows the steady clock alone, and the tutor's
// pauses last their time to within one clock tick.
#include "backends/common/tick_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_driver.h"
#include "tests/support/null_backend.h"
#include "tutor/pause.h"

namespace quindora {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr double kTick = 1.0 / kTicksPerSecond;

// A steady clock and a system clock that the test moves by hand. Local time
// is UTC (see main), so a time of day is simply seconds since a midnight.
class FakeTime {
 public:
  explicit FakeTime(double timeOfDay) { setTimeOfDay(timeOfDay); }

  TickClock::Sources sources() {
    return {[this] { return steady_; }, [this] { return system_; }};
  }
  void setTimeOfDay(double seconds) {
    constexpr std::time_t kSomeMidnight = 1'700'006'400;  // 2023-11-15 00:00 UTC
    system_ = system_clock::from_time_t(kSomeMidnight) +
              duration_cast<system_clock::duration>(duration<double>(seconds));
  }
  void shiftSystem(seconds by) { system_ += by; }
  void advance(microseconds by) {
    steady_ += by;
    system_ += by;
  }
  double steadySeconds() const { return duration<double>(steady_.time_since_epoch()).count(); }

 private:
  steady_clock::time_point steady_{};
  system_clock::time_point system_{};
};

class LocalTimeIsUtc : public testing::Environment {
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
  }
};
const auto* const kUtc = testing::AddGlobalTestEnvironment(new LocalTimeIsUtc);

TEST(ClockChange, TicksFollowTheSteadyClockWhateverTheSystemClockDoes) {
  struct Case {
    const char* name;
    double start;      // time of day
    seconds jump;      // the system clock set by this, half a second in
  };
  for (const Case c : {Case{"back an hour", 36000, -1h}, Case{"forward an hour", 36000, 1h},
                       Case{"back a day", 36000, -24h}, Case{"to before midnight", 3600, 20h},
                       Case{"back across midnight", 10, -1h}}) {
    SCOPED_TRACE(c.name);
    FakeTime time(c.start);
    const TickClock clock(time.sources());
    const std::uint32_t first = clock.ticks();
    EXPECT_EQ(first, TickClock::ticksAt(static_cast<std::int64_t>(c.start * 1e6)));
    std::uint32_t last = first;
    for (int ms = 1; ms <= 3000; ++ms) {
      time.advance(1ms);
      if (ms == 500) time.shiftSystem(c.jump);
      const std::uint32_t now = clock.ticks();
      ASSERT_EQ((now - last + kTicksPerDay) % kTicksPerDay <= 1, true) << "at " << ms << " ms: " << last << " to " << now;
      last = now;
    }
    // Three seconds are 54.6 ticks: 54 or 55, as the start falls in its tick.
    const std::uint32_t counted = (last - first + kTicksPerDay) % kTicksPerDay;
    EXPECT_TRUE(counted == 54 || counted == 55) << counted;
  }
}

TEST(ClockChange, SaysWhenTheNextTickComes) {
  // A wait that sleeps for untilNextTick wakes on the tick, not before it and
  // not a whole slice after it; across midnight too.
  for (const double start : {36000.0, 36000.03, 86399.85}) {
    SCOPED_TRACE(start);
    FakeTime time(start);
    const TickClock clock(time.sources());
    for (int step = 0; step < 40; ++step) {
      const std::uint32_t before = clock.ticks();
      const microseconds wait = clock.untilNextTick();
      ASSERT_GT(wait, 0us);
      ASSERT_LE(wait, microseconds(static_cast<long>(kTick * 1e6) + 1));
      time.advance(wait - 1us);
      ASSERT_EQ(clock.ticks(), before);
      time.advance(1us);
      ASSERT_EQ(clock.ticks(), (before + 1) % kTicksPerDay);
    }
  }
}

TEST(ClockChange, WrapsOnceAtTheTimersDayAndKeepsItsRate) {
  // From 23:59:50 on, for twenty seconds: the count reaches the timer's last
  // tick, goes to 0 once and counts on at the same rate.
  FakeTime time(86390);
  const TickClock clock(time.sources());
  const std::uint32_t first = clock.ticks();
  int wraps = 0;
  std::uint32_t last = first;
  for (int ms = 1; ms <= 20000; ++ms) {
    time.advance(1ms);
    const std::uint32_t now = clock.ticks();
    ASSERT_LT(now, kTicksPerDay);
    if (now < last) {
      ++wraps;
      EXPECT_EQ(last, kTicksPerDay - 1);
      EXPECT_EQ(now, 0u);
    }
    last = now;
  }
  EXPECT_EQ(wraps, 1);
  const double counted = static_cast<double>(last + kTicksPerDay - first);
  EXPECT_NEAR(counted, 20 * kTicksPerSecond, 1.0);
}

// A backend with nothing but a TickClock on fake time; each slice of a
// wait is 5 ms, and the system clock may be set once during the wait.
class FakeTimeBackend final : public NullBackend {
 public:
  FakeTimeBackend(double timeOfDay, std::optional<double> setTo, std::optional<seconds> shift)
      : time_(timeOfDay), clock_(time_.sources()), setTo_(setTo), shift_(shift) {}

  void sleepSlice() override {
    time_.advance(5ms);
    if (++slices_ == 100) {
      if (setTo_) time_.setTimeOfDay(*setTo_);
      if (shift_) time_.shiftSystem(*shift_);
    }
  }
  double clockSeconds() override { return clock_.ticks() / kTicksPerSecond; }

  double elapsed() const { return time_.steadySeconds(); }

 private:
  FakeTime time_;
  TickClock clock_;
  std::optional<double> setTo_;
  std::optional<seconds> shift_;
  int slices_ = 0;
};

TEST(ClockChange, PausesLastTheirTimeWithinOneTick) {
  struct Case {
    std::string name;
    double start;
    double pause;
    std::optional<double> setTo = std::nullopt;   // system time of day set half a second in
    std::optional<seconds> shift = std::nullopt;  // or moved by this
  };
  std::vector<Case> cases = {
      {"plain", 36000, 1.5},
      {"plain, closing", 36000, 5.0},
      {"system back an hour", 36000, 1.5, std::nullopt, -1h},
      {"system forward an hour", 36000, 5.0, std::nullopt, 1h},
      {"system set to just before midnight", 36000, 5.0, 86399.8},
      {"system set to just after midnight", 36000, 1.5, 0.1},
      {"at midnight", 0, 1.5},
      {"in the timer's last tick of the day", 86399.95, 5.0},
  };
  // Across midnight from every point of a tick's length before it.
  for (int k = 0; k < 12; ++k) {
    cases.push_back({"across midnight +" + std::to_string(k * 5) + " ms", 86399.0 + k * 0.005, 1.5});
    cases.push_back({"closing across midnight +" + std::to_string(k * 5) + " ms", 86397.0 + k * 0.005, 5.0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTimeBackend backend(c.start, c.setTo, c.shift);
    Console console(backend);
    runBlocking(backend, console, pause(console, c.pause));
    // One tick for where in its tick the pause began, one slice for the
    // reading that sees the end.
    EXPECT_NEAR(backend.elapsed(), c.pause, kTick + 0.005);
  }
}

}  // namespace
}  // namespace quindora
