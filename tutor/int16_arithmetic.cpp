/*
 * Counts and converts within 16 bits, reporting Overflow to the error sink instead of wrapping
 * round.
 */
#include "tutor/int16_arithmetic.h"

#include <cmath>

#include "tutor/layout.h"

namespace quindora {

void increment(std::int16_t& counter, FatalErrorSink& errors) {
  if (counter == INT16_MAX) {
    errors.fatalError(RuntimeError::Overflow);
    return;
  }
  ++counter;
}

std::int16_t toInt16(double value, FatalErrorSink& errors) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double rounded = std::nearbyint(value);
  // Negated so that NaN, which fails both comparisons, also ends in Overflow.
  if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) {
    errors.fatalError(RuntimeError::Overflow);
    return 0;
  }
  return static_cast<std::int16_t>(rounded);
}

std::int16_t textRowsOf(std::string_view text, FatalErrorSink& errors) {
  // 80 characters give 1.5 and 160 give 2.5; halves go to even, so both count as 2 rows.
  return toInt16(static_cast<float>(text.size()) / static_cast<float>(layout::text_area::kColumns) + 0.5f, errors);
}

}  // namespace quindora
