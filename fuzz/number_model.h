// A plain model of a numeric read's line: which lines are numbers once the
// blanks are taken out, and roughly how large the number is, so that a
// target can tell overflow and underflow apart without reading the number
// the way the console does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quindora::fuzz {

struct NumberShape {
  std::string plain;     // the number without blanks, E or D as 'e', no '+' in front
  bool anyDigit = false;  // no digit reads as 0
  long magnitude = 0;     // the power of ten of the first nonzero digit (0 when none)
  bool zero = true;       // only zeros among the digits
};

// A sign, digits with at most one point, and (after a digit) E or D with a
// sign and digits, all optional, blanks anywhere; anything else is no number.
inline std::optional<NumberShape> numberShape(std::string_view line) {
  std::string s;
  for (char c : line) {
    if (c != ' ') s += c;
  }
  NumberShape shape;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') shape.plain += '-';
    ++i;
  }
  long integerDigits = 0;  // after leading zeros
  long leadingFractionZeros = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      shape.anyDigit = true;
      shape.plain += c;
      if (c != '0') shape.zero = false;
      if (!point && !shape.zero) ++integerDigits;
      if (point && shape.zero) ++leadingFractionZeros;
    } else if (c == '.' && !point) {
      point = true;
      shape.plain += c;
    } else {
      break;
    }
  }
  long exponent = 0;
  if (i < s.size() && shape.anyDigit && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      digits += s[i];
      exponent = exponent > 100000 ? exponent : exponent * 10 + (s[i] - '0');
    }
    if (negative) exponent = -exponent;
    if (!digits.empty()) shape.plain += (negative ? "e-" : "e") + digits;
  }
  if (i != s.size()) return std::nullopt;
  if (!shape.zero) shape.magnitude = (integerDigits > 0 ? integerDigits - 1 : -leadingFractionZeros - 1) + exponent;
  return shape;
}

}  // namespace quindora::fuzz
