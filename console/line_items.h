// What a line read makes of the edited line: the item of a string read and
// the number of a numeric read, or the reason the line must be typed again.
#pragma once

#include <string>
#include <string_view>

namespace quindora {

enum class ItemStatus {
  Accepted,
  RedoFromStart,  // more than blanks after the item
  Overflow,       // a number too large for a single-precision real
};

struct LineItem {
  ItemStatus status = ItemStatus::Accepted;
  std::string text;
};

struct NumberItem {
  ItemStatus status = ItemStatus::Accepted;
  float value = 0.0f;
};

// The line from its first non-blank to a comma or its end, trailing spaces
// cut; or, when it opens with a double quote, the text up to the next one.
LineItem parseLineItem(std::string_view line);

// A sign, digits with one point, an exponent after E or D, all optional,
// spaces inside skipped; no digits give 0.
NumberItem parseNumberItem(std::string_view line);

}  // namespace quindora
