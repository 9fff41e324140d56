// A frame's text as the author writes it, line by line: words, blanks in
// square brackets ([estímulo], [responde/reage], [vomitar=Vomitar],
// [reflexo#8]) and exact spaces in braces ({   }), laid out on the
// screen's rows as a record's text with its first blanks written out.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/course_file/course_file.h"

namespace quindora {

// A line of the file in code page 860, one byte a character as written.
struct SourceLine {
  int number = 0;
  int column = 1;  // of the first byte, in the file's line
  std::string bytes;
};

// A passage's words and blanks are views of the lines it was read from:
// it lives no longer than they, and reading it allocates little.
struct Blank {
  std::string_view word;  // as the text shows it once written out
  std::optional<std::string_view> answer;
  std::optional<std::string_view> alternate;
  int periods = 7;
  int line = 0;
  int column = 0;
};

struct Part {
  enum class Kind { Text, Blank, Spaces };
  Kind kind = Kind::Text;
  std::string_view text;  // Text: the characters; Spaces: the spaces
  int blank = 0;          // Blank: its index in the passage
};

// A word: its parts, side by side in the passage's.
struct Token {
  std::size_t firstPart = 0;
  std::size_t parts = 0;
  int line = 0;
  int column = 0;
  bool endsRow = false;  // the last of its line: a new row after it
};

struct Passage {
  std::vector<Token> tokens;
  std::vector<Part> parts;
  std::vector<Blank> blanks;
  int line = 0;
  int column = 1;
};

// Reads `lines` into a passage, adding what is wrong to `problems`; the
// passage points into `lines`.
Passage readPassage(const std::vector<SourceLine>& lines, std::vector<CourseProblem>& problems);

// Where the rows of a text begin (index in the text) and how many
// characters each takes; the last entry holds for every row after it.
// Fixed arrays: a plan is made for every record.
struct RowPlan {
  std::array<int, 3> starts{};
  std::size_t startCount = 0;
  std::array<int, 2> rooms{};
  std::size_t roomCount = 0;
  int maxRows = 3;
};

// A frame's rows: the text from column 5, every row 76 columns.
RowPlan frameRows();
// The closing message: column 25 of its first row, column 30 of its second.
RowPlan closingRows();

struct LaidOut {
  std::string text;  // code page 860
  int rows = 0;
  int wordsOver = 0;  // words on the rows past maxRows
};

// The passage's text with its first `filled` blanks written out; a word
// too long for a row goes to `problems`, once.
LaidOut layOut(const Passage& passage, int filled, const RowPlan& plan, std::vector<CourseProblem>* problems);

}  // namespace quindora
