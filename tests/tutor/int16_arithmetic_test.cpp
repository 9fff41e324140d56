// The 16-bit arithmetic of the tutor's counters and rows: the rounding of
// text rows, the conversion, and the overflow past the range.
#include "tutor/int16_arithmetic.h"

#include <gtest/gtest.h>

#include <string>

namespace quindora {
namespace {

// Throws the error value itself, as a [[noreturn]] function may not come back; the tests catch it
// as a RuntimeError.
struct ThrowingSink final : FatalErrorSink {
  [[noreturn]] void fatalError(RuntimeError error) override { throw error; }
};

TEST(TextRows, LengthOverEightyPlusAHalfRoundedHalvesToEven) {
  // Multiples of 80 make the ties: 80 gives 1.5 and 160 gives 2.5, both rounded to 2, while 240
  // gives 3.5, so 4.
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
  // The tie goes to the even 32768, which is past the range; 32767.4 above rounds back into it.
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
  // The increment that threw must leave the counter as it was, not wrapped to -32768.
  EXPECT_EQ(counter, 32767);
}

}  // namespace
}  // namespace quindora
