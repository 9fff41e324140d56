/*
 * Gives the tutor's steps their waiting, letter case and 16-bit arithmetic. Values too large for
 * 16 bits go to the error sink the caller passes, which in the steps is the console. The wait
 * polls the console's clock and yields between readings.
 */
#include "tutor/helpers.h"

#include <cmath>

#include "console/codepage/codepage860.h"
#include "tutor/layout.h"

namespace quindora {

bool isClosingRecord(const FrameRecord& record) {
  constexpr std::size_t kClosingLabelLength = 4;
  return record.label == std::string(kClosingLabelLength, ' ');
}

Task<void> pause(Console& console, double seconds) {
  const double start = console.clockSeconds();
  for (;;) {
    // From 86399.5 to 1.0 the difference is -86398.5; adding a day gives 1.5.
    double elapsed = console.clockSeconds() - start;
    // The clock returns to 0 at midnight.
    if (elapsed < 0) elapsed += Console::kSecondsPerDay;
    if (elapsed >= seconds) co_return;
    console.checkBreak();
    co_await console.waitSlice();
  }
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return result;
}

void increment(std::int16_t& counter, FatalErrorSink& errors) {
  // The addition below relies on fatalError not returning.
  if (counter == INT16_MAX) errors.fatalError(RuntimeError::Overflow);
  ++counter;
}

std::int16_t toInt16(double value, FatalErrorSink& errors) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double rounded = std::nearbyint(value);
  // Negated so that NaN fails too.
  if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) errors.fatalError(RuntimeError::Overflow);
  return static_cast<std::int16_t>(rounded);
}

std::int16_t textRowsOf(std::string_view text, FatalErrorSink& errors) {
  // 40 characters give 1.0 and so 1 row; 80 give 1.5, which rounds to 2; 160 give 2.5, which also
  // rounds to 2.
  return toInt16(static_cast<float>(text.size()) / static_cast<float>(layout::text_area::kColumns) + 0.5f, errors);
}

std::string cp860(std::string_view utf8) { return utf8ToCp860(utf8); }

}  // namespace quindora
