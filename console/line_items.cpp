#include "console/line_items.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <version>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#if !defined(__cpp_lib_to_chars) && defined(__EMSCRIPTEN__)
// The browser reads the number as JavaScript's Number does, correctly
// rounded to a double as strtod is: emscripten's strtod works in long
// doubles and would bring 8 KB of their arithmetic into the wasm.
EM_JS(double, quindora_read_decimal, (const char* text), { return Number(UTF8ToString(text)); });
#endif

namespace quindora {
namespace {

// A decimal number as canonical text ("-12.5e3") read into `value`; no
// locale is involved either way. Where the C++ library's from_chars reads
// no doubles, the C library's strtod, whose locale is always "C", does the
// same, and in the browser JavaScript's Number.
std::errc readDecimal(const std::string& number, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(number.data(), number.data() + number.size(), value).ec;
#elif defined(__EMSCRIPTEN__)
  // Out of range as strtod has it: an overflow, or a number with a nonzero
  // digit that reads as zero or below the least normal double (so inexact:
  // an exact one would take more digits than a line holds). The two then
  // differ at most in the sign of a zero: strtod's is always positive.
  value = quindora_read_decimal(number.c_str());
  const bool nonzero = number.find_first_of("123456789") < number.find('e');
  return std::isinf(value) || (nonzero && std::fabs(value) < DBL_MIN) ? std::errc::result_out_of_range : std::errc{};
#else
  errno = 0;
  value = std::strtod(number.c_str(), nullptr);
  return errno == ERANGE ? std::errc::result_out_of_range : std::errc{};
#endif
}

bool isBlank(char c) { return c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool onlyBlanksFrom(std::string_view line, std::size_t pos) {
  for (; pos < line.size(); ++pos) {
    if (!isBlank(line[pos])) return false;
  }
  return true;
}

// For a number std::from_chars finds out of a double's range: whether it
// is too large rather than too small. The power of ten of its first nonzero
// digit tells, since a double reaches about 1e308 one way and 1e-324 the other.
bool tooLargeForDouble(std::string_view number) {
  const std::size_t e = number.find('e');
  const std::string_view mantissa = number.substr(0, e);
  long power = 0;  // of the first nonzero digit, before the exponent
  bool seenPoint = false, seenNonzero = false;
  for (const char c : mantissa) {
    if (c == '.') {
      seenPoint = true;
    } else if (isDigit(c)) {
      if (!seenNonzero && c != '0') {
        seenNonzero = true;
        power = seenPoint ? power - 1 : 0;
      } else if (seenNonzero && !seenPoint) {
        ++power;
      } else if (!seenNonzero && seenPoint) {
        --power;
      }
    }
  }
  long exponent = 0;
  if (e != std::string_view::npos) {
    const std::string_view digits = number.substr(e + 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    for (const char c : digits) {
      if (isDigit(c) && exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return power + exponent > 0;
}

}  // namespace

LineItem parseLineItem(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) return {ItemStatus::Accepted, std::string(line.substr(pos + 1))};
    if (!onlyBlanksFrom(line, close + 1)) return {ItemStatus::RedoFromStart, {}};
    return {ItemStatus::Accepted, std::string(line.substr(pos + 1, close - pos - 1))};
  }
  const std::size_t comma = line.find(',', pos);
  if (comma != std::string_view::npos) return {ItemStatus::RedoFromStart, {}};
  std::size_t end = line.size();
  while (end > pos && isBlank(line[end - 1])) --end;
  return {ItemStatus::Accepted, std::string(line.substr(pos, end - pos))};
}

NumberItem parseNumberItem(std::string_view line) {
  // Gather the number's characters, without the spaces inside it, in the
  // form std::from_chars reads whatever the locale: no '+', 'e' before the
  // exponent. The first character that does not fit ends the number.
  std::string number;
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
  };
  auto takeDigits = [&](std::string& into) {
    bool any = false;
    for (skipBlanks(); pos < line.size() && isDigit(line[pos]); skipBlanks()) {
      into += line[pos++];
      any = true;
    }
    return any;
  };

  skipBlanks();
  if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
    if (line[pos] == '-') number += '-';
    ++pos;
  }
  bool digits = takeDigits(number);
  if (pos < line.size() && line[pos] == '.') {
    number += line[pos++];
    digits = takeDigits(number) || digits;
  }
  if (digits && pos < line.size() && (line[pos] == 'E' || line[pos] == 'e' || line[pos] == 'D' || line[pos] == 'd')) {
    ++pos;
    skipBlanks();
    std::string exponent;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) exponent += line[pos++];
    if (takeDigits(exponent)) number += "e" + exponent;
  }
  if (!onlyBlanksFrom(line, pos)) return {ItemStatus::RedoFromStart, 0.0f};
  if (!digits) return {ItemStatus::Accepted, 0.0f};

  double value = 0.0;
  if (readDecimal(number, value) == std::errc::result_out_of_range) {
    // Out of a double's range one way or the other: far too large is an
    // overflow, far too small reads as 0.
    return tooLargeForDouble(number) ? NumberItem{ItemStatus::Overflow, 0.0f}
                                                       : NumberItem{ItemStatus::Accepted, 0.0f};
  }
  if (std::fabs(value) > FLT_MAX) return {ItemStatus::Overflow, 0.0f};
  return {ItemStatus::Accepted, static_cast<float>(value)};
}

}  // namespace quindora
