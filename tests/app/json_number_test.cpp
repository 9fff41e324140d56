// The page events' numbers and escapes (app/web/json_number.h) against the
// C library's printf, which the browser edition no longer links.
#include "app/web/json_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace quindora {
namespace {

std::string printed(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST(JsonNumber, WritesThreeDecimalsAsPrintfDoes) {
  const double cases[] = {0.0, -0.0, 1.0, -1.0, 3.0, 76.0, 0.0005, 0.0015, 0.0025, 1.0005, 2.5e-4, 0.9995, 0.99949,
                          9.9995, 12.3456, -12.3456, 0.125, 0.0625, 0.1 + 0.2, 86399.9995, 1e-300, 5e-324, -5e-324,
                          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(), 4503599627370495.5,
                          9007199254740993.0, 9.2233720368547758e18, 1.8446744073709552e19, 1e22, 1.7976931348623157e308,
                          -1.7976931348623157e308, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (const double value : cases) EXPECT_EQ(fixedThree(value), printed("%.3f", value)) << value;
  // Ties and their neighbours: every thousandth and half of one up to 1.
  for (int k = 0; k <= 2000; ++k) {
    const double value = k / 2000.0;
    EXPECT_EQ(fixedThree(value), printed("%.3f", value)) << value;
    EXPECT_EQ(fixedThree(std::nextafter(value, 0.0)), printed("%.3f", std::nextafter(value, 0.0))) << value;
    EXPECT_EQ(fixedThree(std::nextafter(value, 5.0)), printed("%.3f", std::nextafter(value, 5.0))) << value;
  }
  // Doubles of every exponent, from their bits.
  std::mt19937_64 random(20270103);
  for (int i = 0; i < 3000; ++i) {
    std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) continue;
    ASSERT_EQ(fixedThree(value), printed("%.3f", value)) << bits;
  }
}

TEST(JsonNumber, EscapesControlCharactersAsPrintfDoes) {
  for (unsigned c = 0; c < 0x20; ++c) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", c);
    EXPECT_EQ(jsonEscape(static_cast<unsigned char>(c)), text) << c;
  }
}

}  // namespace
}  // namespace quindora
