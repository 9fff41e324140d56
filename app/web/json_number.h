// A number of the page's events as printf's "%.3f" writes it, and a control
// character as JSON's \u escape: the C library's printf would bring its
// floating-point half and its long doubles into the browser edition's wasm
// for these two alone. Header-only, so that a native test holds the number
// to printf's own.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quindora {

// VALUE to three decimals, rounded as printf rounds: to the nearest, a tie
// to the even, on the double's exact binary value.
inline std::string fixedThree(double value) {
  std::uint64_t bits = 0;  // (emscripten's C++ library has no std::bit_cast)
  std::memcpy(&bits, &value, sizeof bits);
  std::string text = bits >> 63 ? "-" : "";
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return text + (mantissa != 0 ? "nan" : "inf");
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  // |value| = mantissa * 2^shift exactly.
  const int shift = (biased != 0 ? biased : 1) - 1075;

  std::vector<int> whole;  // the integer part's decimal digits, the last first
  int thousandths = 0;
  if (shift >= 0) {
    for (std::uint64_t m = mantissa; m != 0; m /= 10) whole.push_back(static_cast<int>(m % 10));
    for (int i = 0; i < shift; ++i) {  // doubled SHIFT times, digit by digit
      int carry = 0;
      for (int& digit : whole) {
        digit = digit * 2 + carry;
        carry = digit / 10;
        digit %= 10;
      }
      if (carry != 0) whole.push_back(carry);
    }
  } else {
    const int down = -shift;
    std::uint64_t integer = down < 64 ? mantissa >> down : 0;
    const std::uint64_t fraction = down < 64 ? mantissa & ((std::uint64_t{1} << down) - 1) : mantissa;
    // fraction / 2^down, times a thousand: under 2^63, so it fits.
    const std::uint64_t scaled = fraction * 1000;
    std::uint64_t quotient = down < 64 ? scaled >> down : 0;
    const std::uint64_t rest = down < 64 ? scaled - (quotient << down) : scaled;
    if (down <= 63) {
      const std::uint64_t half = std::uint64_t{1} << (down - 1);
      if (rest > half || (rest == half && quotient % 2 == 1)) ++quotient;
    }  // else the rest is under 2^63, below half of 2^down
    if (quotient == 1000) {
      quotient = 0;
      ++integer;
    }
    thousandths = static_cast<int>(quotient);
    for (std::uint64_t m = integer; m != 0; m /= 10) whole.push_back(static_cast<int>(m % 10));
  }
  if (whole.empty()) whole.push_back(0);
  for (auto digit = whole.rbegin(); digit != whole.rend(); ++digit) text += static_cast<char>('0' + *digit);
  text += '.';
  text += static_cast<char>('0' + thousandths / 100);
  text += static_cast<char>('0' + thousandths / 10 % 10);
  text += static_cast<char>('0' + thousandths % 10);
  return text;
}

// C, a control character, as JSON's escape \u00XX (lower-case hex digits).
inline std::string jsonEscape(unsigned char c) {
  constexpr char kDigits[] = "0123456789abcdef";
  return std::string("\\u00") + kDigits[c >> 4] + kDigits[c & 0xF];
}

}  // namespace quindora
