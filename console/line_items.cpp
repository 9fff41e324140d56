#include "console/line_items.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace quindora {
namespace {

bool isBlank(char c) { return c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool onlyBlanksFrom(std::string_view line, std::size_t pos) {
  for (; pos < line.size(); ++pos) {
    if (!isBlank(line[pos])) return false;
  }
  return true;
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
  // Gather the number's characters, without the spaces inside it, in a form
  // strtod reads; the first character that does not fit ends the number.
  std::string number;
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
  };
  auto takeDigits = [&] {
    bool any = false;
    for (skipBlanks(); pos < line.size() && isDigit(line[pos]); skipBlanks()) {
      number += line[pos++];
      any = true;
    }
    return any;
  };

  skipBlanks();
  if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) number += line[pos++];
  bool digits = takeDigits();
  if (pos < line.size() && line[pos] == '.') {
    number += line[pos++];
    digits = takeDigits() || digits;
  }
  if (digits && pos < line.size() && (line[pos] == 'E' || line[pos] == 'e' || line[pos] == 'D' || line[pos] == 'd')) {
    ++pos;
    std::string exponent = "e";
    skipBlanks();
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) exponent += line[pos++];
    const std::size_t before = number.size();
    takeDigits();
    // The exponent's digits were appended to `number`; move them behind the "e".
    exponent += number.substr(before);
    number.resize(before);
    if (exponent.size() > 1 && isDigit(exponent.back())) number += exponent;
  }
  if (!onlyBlanksFrom(line, pos)) return {ItemStatus::RedoFromStart, 0.0f};
  if (!digits) return {ItemStatus::Accepted, 0.0f};

  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  if ((errno == ERANGE && std::fabs(value) > 1.0) || std::fabs(value) > FLT_MAX) return {ItemStatus::Overflow, 0.0f};
  return {ItemStatus::Accepted, static_cast<float>(value)};
}

}  // namespace quindora
