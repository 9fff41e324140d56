// The tutor's shared helpers: upper-casing, the 16-bit rounding of text
// rows, counters, and the clock pause.
#include "tutor/helpers.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

using test::ScriptedConsole;

struct ThrowingSink final : FatalErrorSink {
  [[noreturn]] void fatalError(RuntimeError error) override { throw error; }
};

TEST(UpperCase, OnlyPlainLettersChange) {
  EXPECT_EQ(upperCase("reflexos"), "REFLEXOS");
  EXPECT_EQ(upperCase("Vomitar"), "VOMITAR");
  EXPECT_EQ(upperCase("nao e"), "NAO E");
  EXPECT_EQ(upperCase("a1z{`~"), "A1Z{`~");
  // Accented code page 860 letters stay as they are.
  EXPECT_EQ(upperCase(cp860("estímulo ação")), cp860("ESTíMULO AçãO"));
  EXPECT_EQ(upperCase(""), "");
}

TEST(TextRows, LengthOverEightyPlusAHalfRoundedHalvesToEven) {
  const struct {
    std::size_t length;
    int rows;
  } cases[] = {{0, 0},   {1, 1},   {52, 1},  {77, 1},   {79, 1},   {80, 2},   {81, 2},  {115, 2},
               {159, 2}, {160, 2}, {161, 3}, {236, 3},  {240, 4},  {320, 4},  {400, 6}};
  ThrowingSink sink;
  for (const auto& c : cases) EXPECT_EQ(textRowsOf(std::string(c.length, 'x'), sink), c.rows) << c.length;
}

TEST(Int16, ConversionRoundsHalvesToEvenAndOverflowsPastTheRange) {
  ThrowingSink sink;
  EXPECT_EQ(toInt16(1.5, sink), 2);
  EXPECT_EQ(toInt16(2.5, sink), 2);
  EXPECT_EQ(toInt16(-2.5, sink), -2);
  EXPECT_EQ(toInt16(2.4999, sink), 2);
  EXPECT_EQ(toInt16(32767.4, sink), 32767);
  EXPECT_THROW(toInt16(32767.5, sink), RuntimeError);
  EXPECT_THROW(toInt16(-40000, sink), RuntimeError);

  std::int16_t counter = 32766;
  increment(counter, sink);
  EXPECT_EQ(counter, 32767);
  try {
    increment(counter, sink);
    FAIL() << "no overflow";
  } catch (RuntimeError error) {
    EXPECT_EQ(error, RuntimeError::Overflow);
  }
  EXPECT_EQ(counter, 32767);
}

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
