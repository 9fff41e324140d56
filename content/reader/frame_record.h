// One record of the course: a frame's label, its text with the blanks, and
// the words accepted for the first blank. All strings are code page 860.
#pragma once

#include <string>

namespace quindora {

struct FrameRecord {
  std::string label;
  std::string text;
  std::string answer;
  // One space when the frame accepts no second word.
  std::string alternateAnswer;

  bool operator==(const FrameRecord&) const = default;
};

}  // namespace quindora
