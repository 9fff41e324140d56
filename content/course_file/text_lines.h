// A course file's bytes as lines of Unicode characters: UTF-8 with or
// without a byte-order mark, or else Windows-1252 (with a warning); CR LF,
// LF and a lone CR all end a line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/course_file/course_file.h"

namespace quindora {

struct TextLine {
  int number = 0;
  std::u32string_view chars;  // in TextLines::chars
};

struct TextLines {
  std::vector<TextLine> lines;
  // Every line's characters, in one buffer the lines point into.
  std::unique_ptr<char32_t[]> chars;
  // Set when the bytes could not be read as text at all.
  bool refused = false;
};

// The lines of `bytes`; problems (the refusal, or the warning for
// Windows-1252) go to `problems`.
TextLines splitTextLines(std::string_view bytes, std::vector<CourseProblem>& problems);

}  // namespace quindora
