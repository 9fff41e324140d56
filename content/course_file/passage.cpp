/*
 * Turns source lines into words, blanks and exact spaces, then lays them out as rows of one
 * string. Reading appends to a single passage in which tokens name ranges of parts and a blank
 * part names its entry among the blanks, so entries must keep their places. Faults in the markup
 * are collected and reading goes on after them. Layout renders each token with a given number of
 * blanks written out and wraps it against a row plan; as words and periods can differ in length,
 * each fill count may wrap differently.
 */
#include "content/course_file/passage.h"

#include <cstddef>
#include <string_view>

#include "po/messages.h"

namespace quindora {
namespace {

constexpr int kShortestBlank = 6;
constexpr int kLongestBlank = 9;

class LineReader {
 public:
  LineReader(const SourceLine& line, Passage& passage, std::vector<CourseProblem>& problems)
      : line_(line), passage_(passage), problems_(problems) {}

  // Reads the line's words into the passage; a line of any ends a row.
  void read() {
    // A line of spaces adds no token; without this count, such a line at the start would call
    // back() on an empty vector.
    const std::size_t before = passage_.tokens.size();
    const std::string& b = line_.bytes;
    std::size_t i = 0;
    while (i < b.size()) {
      const char c = b[i];
      if (c == ' ') {
        endToken();
        ++i;
      } else if (c == '[') {
        i = blank(i);
      } else if (c == '{') {
        i = spaces(i);
      } else {
        if (c == ']') {
          problem(i, _("this ] closes no blank: a blank is written with its word between square brackets, "
                       "[like this]"));
        } else if (c == '}') {
          problem(i, _("this } closes no {: exact spaces are written between braces, {   }"));
        } else if (c == '"') {
          problem(i, _("a double quote cannot stand in a frame's text: write a quotation between « and », "
                       "«like this»"));
        }
        text(i);
        ++i;
      }
    }
    endToken();
    if (passage_.tokens.size() > before) passage_.tokens.back().endsRow = true;
  }

 private:
  int columnOf(std::size_t i) const { return line_.column + static_cast<int>(i); }

  void problem(std::size_t i, std::string message) {
    problems_.push_back({line_.number, columnOf(i), std::move(message)});
  }

  // The word being read, opened at `i` if none is; its parts are the last
  // of the passage's.
  Token& current(std::size_t i) {
    if (!open_) {
      passage_.tokens.push_back({passage_.parts.size(), 0, line_.number, columnOf(i)});
      open_ = true;
    }
    return passage_.tokens.back();
  }

  void addPart(std::size_t i, Part part) {
    // This must come before the push: a newly opened token takes the size of parts as its
    // firstPart, and would otherwise point one past its own part.
    Token& token = current(i);
    passage_.parts.push_back(part);
    ++token.parts;
  }

  // Only closes the word; the next is opened by its first part, so a run of spaces makes no empty
  // tokens.
  void endToken() { open_ = false; }

  // The character at `i` as text: it goes on the word's text just before
  // it, or begins a part of its own.
  void text(std::size_t i) {
    const char* at = line_.bytes.data() + i;
    Token& token = current(i);
    if (token.parts > 0) {
      Part& last = passage_.parts.back();
      // Adjacency is tested by address. In a{}b the rejected braces add no part, so b finds a's
      // text ending two bytes before it and starts a new part instead of stretching the view over
      // the braces.
      if (last.kind == Part::Kind::Text && last.text.data() + last.text.size() == at) {
        last.text = std::string_view(last.text.data(), last.text.size() + 1);
        return;
      }
    }
    addPart(i, {Part::Kind::Text, std::string_view(at, 1), 0});
  }

  // The blank that opens at `open`; returns the index past it.
  std::size_t blank(std::size_t open) {
    const std::string& b = line_.bytes;
    const std::size_t close = b.find(']', open + 1);
    const std::size_t nested = b.find('[', open + 1);
    // npos is the largest value, so with no further [ the second test fails. In [a [b] c the inner
    // [ at 3 precedes the ] at 5: reading resumes at 6, and neither bracket makes a blank.
    if (close == std::string::npos || nested < close) {
      problem(open, _("this [ has no ] on its line: a blank is written with its word between square "
                      "brackets, [like this]"));
      return close == std::string::npos ? b.size() : close + 1;
    }
    std::string_view inside(b.data() + open + 1, close - open - 1);
    Blank made;
    made.line = line_.number;
    made.column = columnOf(open);
    // Suffixes come off from the right: [a=b/c#8] gives 8 periods, then alternate c, then answer
    // b, leaving the word a. A # not followed by just one or two digits stays in the text, so
    // [a#123] has the word a#123.
    if (const std::size_t hash = inside.rfind('#'); hash != std::string_view::npos) {
      const std::string_view digits = inside.substr(hash + 1);
      if (!digits.empty() && digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        made.periods = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
        if (made.periods < kShortestBlank || made.periods > kLongestBlank) {
          problem(open + 1 + hash, messageText(_("a blank is %d to %d periods long"), kShortestBlank, kLongestBlank));
        }
        inside = inside.substr(0, hash);
      }
    }
    if (const std::size_t slash = inside.find('/'); slash != std::string_view::npos) {
      made.alternate = inside.substr(slash + 1);
      inside = inside.substr(0, slash);
    }
    if (const std::size_t equals = inside.find('='); equals != std::string_view::npos) {
      made.answer = inside.substr(equals + 1);
      inside = inside.substr(0, equals);
    }
    made.word = inside;
    if (made.word.find_first_not_of(' ') == std::string::npos) {
      problem(open, _("a blank without its word: write the word the learner is to type between the brackets, "
                      "[like this]"));
    }
    // The size before the push is the index the new blank will have, so this line must precede the
    // push.
    addPart(open, {Part::Kind::Blank, {}, static_cast<int>(passage_.blanks.size())});
    passage_.blanks.push_back(made);
    return close + 1;
  }

  std::size_t spaces(std::size_t open) {
    const std::string& b = line_.bytes;
    const std::size_t close = b.find('}', open + 1);
    if (close == std::string::npos) {
      problem(open, _("this { has no } on its line: exact spaces are written between braces, {   }"));
      return b.size();
    }
    const std::string_view inside(b.data() + open + 1, close - open - 1);
    if (inside.empty() || inside.find_first_not_of(' ') != std::string_view::npos) {
      problem(open, _("braces hold spaces only, kept exactly as written: {   }"));
    } else {
      addPart(open, {Part::Kind::Spaces, inside, 0});
    }
    return close + 1;
  }

  const SourceLine& line_;
  Passage& passage_;
  std::vector<CourseProblem>& problems_;
  bool open_ = false;
};

// The token's text, its blanks as periods from the `filled`th on.
void appendRendered(std::string& out, const Token& token, const Passage& passage, int filled) {
  for (std::size_t p = token.firstPart; p < token.firstPart + token.parts; ++p) {
    const Part& part = passage.parts[p];
    if (part.kind == Part::Kind::Blank) {
      const Blank& blank = passage.blanks[static_cast<std::size_t>(part.blank)];
      // part.blank counts through the whole passage, so filled = 2 writes out blanks 0 and 1,
      // whichever words hold them.
      if (part.blank < filled) {
        out += blank.word;
      } else {
        out.append(static_cast<std::size_t>(blank.periods), '.');
      }
    } else {
      out += part.text;
    }
  }
}

template <std::size_t N>
int at(const std::array<int, N>& values, std::size_t count, std::size_t row) {
  return values[row < count ? row : count - 1];
}

// Where row `row` begins in the text: past the plan's rows, 80 further each.
std::size_t rowStart(const RowPlan& plan, std::size_t row) {
  // The plan needs at least one start. With starts {0, 80}, row 2 begins at 80 + 80 * 1 = 160.
  const std::size_t planned = plan.startCount;
  if (row < planned) return static_cast<std::size_t>(plan.starts[row]);
  return static_cast<std::size_t>(plan.starts[planned - 1]) + 80 * (row - planned + 1);
}

}  // namespace

Passage readPassage(const std::vector<SourceLine>& lines, std::vector<CourseProblem>& problems) {
  Passage passage;
  if (!lines.empty()) {
    passage.line = lines.front().number;
    passage.column = lines.front().column;
  }
  for (const SourceLine& line : lines) LineReader(line, passage, problems).read();
  return passage;
}

RowPlan frameRows() { return {{0, 80}, 2, {76}, 1, 3}; }

RowPlan closingRows() { return {{20, 105, 185}, 3, {56, 51}, 2, 2}; }

LaidOut layOut(const Passage& passage, int filled, const RowPlan& plan, std::vector<CourseProblem>* problems) {
  LaidOut out;
  // Each row goes into the text once it is full, at its start.
  std::size_t rows = 0;
  auto endRow = [&](const std::string& row, int words) {
    const std::size_t start = rowStart(plan, rows);
    // Pads only forward: when an overlong row already reaches past this start, the new row follows
    // it directly and nothing is cut.
    if (out.text.size() < start) out.text.resize(start, ' ');
    out.text += row;
    // rows counts from 0, so with maxRows 3 the fourth row is the first whose words count as over;
    // its text is kept all the same.
    if (static_cast<int>(rows) >= plan.maxRows) out.wordsOver += words;
    ++rows;
  };
  // Spaces closing the whole text stay as written, past the row end if need be.
  std::string trailing;
  bool toldTooLong = false;
  std::string current;
  std::string word;
  int words = 0;
  const std::vector<Token>& tokens = passage.tokens;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    word.clear();
    appendRendered(word, tokens[t], passage, filled);
    // The last word is measured without its closing spaces, so they cannot push it onto a new row.
    if (t + 1 == tokens.size()) {
      const std::size_t end = word.find_last_not_of(' ');
      trailing.assign(word, end == std::string::npos ? 0 : end + 1);
      word.resize(word.size() - trailing.size());
    }
    const int room = at(plan.rooms, plan.roomCount, rows);
    if (static_cast<int>(word.size()) > room && problems && !toldTooLong) {
      problems->push_back({tokens[t].line, tokens[t].column,
                           messageText(_("this word is %zu characters long and does not fit in a row of %d"),
                                       word.size(), room)});
      toldTooLong = true;
    }
    // The 1 is the joining space: in a room of 76, a row of 70 characters takes a word of 5 but
    // not one of 6.
    if (words > 0 && static_cast<int>(current.size() + 1 + word.size()) > room) {
      endRow(current, words);
      current.clear();
      words = 0;
    }
    if (words > 0) current += ' ';
    current += word;
    ++words;
    // readPassage flags the last token of each line that has any, so the final row is flushed here
    // and needs no step after the loop.
    if (tokens[t].endsRow) {
      endRow(current, words);
      current.clear();
      words = 0;
    }
  }
  out.text += trailing;
  out.rows = static_cast<int>(rows);
  return out;
}

}  // namespace quindora
