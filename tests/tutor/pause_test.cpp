// The tutor's pause, on the headless clock, also across midnight.
#include "tutor/pause.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

using test::ScriptedConsole;

// A pause reads the clock until its time has passed; on the headless clock
// every reading is one tick, so the readings tell how long it lasted.
double pausedSeconds(double start, double seconds) {
  ScriptedConsole rig("", start);
  const double before = rig.backend.shownClockSeconds();
  rig.run([&](Console& console) -> Task<void> { co_await pause(console, seconds); });
  // The clock shows the tick after the pause's last reading.
  double after = rig.backend.shownClockSeconds() - 1 / 18.2065;
  if (after < before) after += Console::kSecondsPerDay;
  return after - before;
}

TEST(Pause, LastsItsTimeToWithinATickAlsoAcrossMidnight) {
  const double tick = 1 / 18.2065;
  for (double start : {36000.0, 0.0, 86398.0, 86399.0, 86399.8}) {
    for (double seconds : {1.5, 5.0}) {
      const double lasted = pausedSeconds(start, seconds);
      EXPECT_GE(lasted, seconds - 0.01) << start << " " << seconds;
      EXPECT_LE(lasted, seconds + tick + 0.01) << start << " " << seconds;
    }
  }
}

}  // namespace
}  // namespace quindora
