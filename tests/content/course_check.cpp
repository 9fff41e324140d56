/*
 * Compares a course's records, the table they are stored in and the title screen's credits with
 * fixed facts, and gives back the departures as problems, each with a rule, a message and, where
 * there is one, a place. Records and facts are paired by position: a record is held against its
 * fact, then its layout is checked, then, for a follow-up, its wording against the record before
 * it. The stored table is parsed on its own afterwards, and the credits have a separate entry
 * point. One collector passes through these checks and is emptied at the end. Places are counted
 * from 0 in label plus text and become rows and columns from 1 as a problem is added.
 */
#include "tests/content/course_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "console/codepage/codepage860.h"
#include "tests/content/fixture_text.h"

namespace quindora::test {
namespace {

constexpr std::size_t kRowWidth = 80;
// A row after the first starts with four spaces, so its wording stands in column 5, below the text
// that follows the four-character label.
constexpr std::size_t kIndent = 4;
// Counts the label too: record "49- " with its 236 characters of text comes to exactly 240, the
// most that passes.
constexpr std::size_t kMaxLength = 3 * kRowWidth;
constexpr std::size_t kMaxTrailingSpaces = 6;
// Added to an offset in a text to get the offset in label plus text, which the row and column
// arithmetic needs.
constexpr std::size_t kLabelLength = 4;
// Runs of 6 to 9 periods are blanks to fill in; a run of two or more outside that range is
// reported as stray.
constexpr std::size_t kMinBlank = 6;
constexpr std::size_t kMaxBlank = 9;

// Half-open range of positions.
struct Run {
  // `end` is one past the last character, so two runs that meet share a number and the length
  // needs no correction.
  std::size_t begin;
  std::size_t end;
  std::size_t length() const { return end - begin; }
};

// Gives the longest runs of `c`, left to right. "a..b." searched for periods gives {1, 3} and {4,
// 5}. A run that straddles `from` is cut there and begins at `from`; a `from` past the end gives
// no runs.
std::vector<Run> runsOf(std::string_view s, char c, std::size_t from = 0) {
  std::vector<Run> runs;
  for (std::size_t i = from; i < s.size();) {
    if (s[i] != c) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && s[end] == c) ++end;
    runs.push_back({i, end});
    // Going on from the end of the run keeps the runs apart: no part of one is found again as a
    // shorter run.
    i = end;
  }
  return runs;
}

bool isBlankRun(const Run& run) {
  return run.length() >= kMinBlank && run.length() <= kMaxBlank;
}

// Messages are UTF-8 while the course is held in code page 860, so course text is converted before
// it goes into one.
std::string shown(std::string_view cp860) { return cp860ToUtf8(cp860); }
std::string quoted(std::string_view cp860) { return "\"" + shown(cp860) + "\""; }

// {7, 8} gives "(7, 8)"; an empty list gives "()", so a message still shows that there were no
// blanks.
std::string listed(const std::vector<int>& numbers) {
  std::string out = "(";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    out += (i ? ", " : "") + std::to_string(numbers[i]);
  }
  return out + ")";
}

// The 13 accented letters the course may use, with their plain forms.
constexpr std::array<std::pair<unsigned char, char>, 13> kAccented = {{
    {0xA0, 'a'}, {0x85, 'a'}, {0x83, 'a'}, {0x84, 'a'}, {0x82, 'e'}, {0x88, 'e'},
    {0xA1, 'i'}, {0xA2, 'o'}, {0x93, 'o'}, {0x94, 'o'}, {0xA3, 'u'}, {0x81, 'u'},
    {0x87, 'c'},
}};

// Takes a code page 860 byte. The double quote is not in the set, so a caller that reports it
// under its own rule must test for it first.
bool isAllowed(unsigned char b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return true;
  if (b != 0 && std::string_view(" .,;?!()-`'").find(static_cast<char>(b)) !=
                    std::string_view::npos) {
    return true;
  }
  return std::any_of(kAccented.begin(), kAccented.end(),
                     [b](const auto& letter) { return letter.first == b; });
}

// Changes A to Z only and depends on no locale; accented bytes stay as they are, capitals among
// them.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Lowers the case and takes the accents off, so that a word in a text can be compared with an
// answer stored in plain letters: "estímulo" gives "estimulo". Each character gives one character,
// so the length stays the same.
std::string plainLower(std::string_view s) {
  std::string out = lowerAscii(s);
  for (char& c : out) {
    for (const auto& [accented, plain] : kAccented) {
      if (static_cast<unsigned char>(c) == accented) c = plain;
    }
  }
  return out;
}

// Judges the Unicode character, not the byte, as code page 860 does not keep its accented capitals
// in one range. U+00C0 to U+00DE are the Latin-1 capitals, except U+00D7, the multiplication sign.
bool isCapital(unsigned char b) {
  const char32_t c = cp860ToUnicode(b);
  return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// The counterpart for small letters: U+00DF to U+00FF, except U+00F7, the division sign.
bool isLowerCase(unsigned char b) {
  const char32_t c = cp860ToUnicode(b);
  return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

// Keeps the problems in the order they are found. The ways to add one differ in which of row,
// column and line they fill; a 0 means that part of the place is not known, and describe leaves it
// out.
class Report {
 public:
  void add(const std::string& label, Rule rule, std::string detail) {
    problems_.push_back({label, rule, 0, 0, 0, std::move(detail)});
  }
  // `index` counts in label plus text, as printed from column 1.
  void addAt(const std::string& label, Rule rule, std::size_t index, std::string detail) {
    // Index 85 gives row 85 / 80 + 1 = 2 and column 85 % 80 + 1 = 6.
    problems_.push_back({label, rule, static_cast<int>(index / kRowWidth) + 1,
                         static_cast<int>(index % kRowWidth) + 1, 0, std::move(detail)});
  }
  // The row stays 0 because the place is in the stored table, not on the screen; a column of 0
  // means the line as a whole.
  void addLine(const std::string& label, Rule rule, int line, int column, std::string detail) {
    problems_.push_back({label, rule, 0, column, line, std::move(detail)});
  }
  // Here `line` is a credits line, not a stored one; describe tells the two apart by the rule.
  void addCredit(Rule rule, int line, int row, int column, std::string detail) {
    problems_.push_back({"", rule, row, column, line, std::move(detail)});
  }
  // Moves the list out, so it belongs after the last check.
  std::vector<Problem> take() { return std::move(problems_); }

 private:
  std::vector<Problem> problems_;
};

// A few characters of `s` from `index`, for messages.
std::string excerpt(std::string_view s, std::size_t index) {
  // A difference found where `s` ends gives an index equal to its size or beyond; substr throws
  // beyond it, so the index is held to the size and the excerpt is then empty.
  index = std::min(index, s.size());
  return quoted(s.substr(index, 24));
}


// ---- fixed facts ----

void checkBlanks(const FrameRecord& record, const ExpectedRecord& fact, Report& report) {
  const std::string& label = record.label;
  std::vector<int> periods;
  // Runs in step with `periods`: the same index gives a blank's length and where it begins.
  std::vector<std::size_t> starts;
  for (const Run& run : runsOf(record.text, '.')) {
    if (isBlankRun(run)) {
      periods.push_back(static_cast<int>(run.length()));
      starts.push_back(run.begin);
    } else if (run.length() >= 2) {
      // A single period is ordinary punctuation and passes; from two on, a run that is no blank is
      // reported here and left out of the comparison below.
      report.addAt(label, Rule::StrayPeriods, kLabelLength + run.begin,
                   std::to_string(run.length()) +
                       " periods in a row; a blank has 6 to 9, other text at most one");
    }
  }
  // Number, lengths and order must all agree.
  if (periods == fact.blankPeriods) return;
  const std::string detail = std::to_string(periods.size()) + " blanks " + listed(periods) +
                             ", expected " + std::to_string(fact.blankPeriods.size()) + " " +
                             listed(fact.blankPeriods);
  // Finds the first blank that differs, to point at it. With {7, 8} found and {7, 7} expected that
  // is the second. With too many it is the first one over; with {7} found and {7, 7} expected
  // there is no blank to point at, and the problem goes without a place.
  std::size_t first = 0;
  while (first < periods.size() && first < fact.blankPeriods.size() &&
         periods[first] == fact.blankPeriods[first]) {
    ++first;
  }
  if (first < starts.size()) {
    report.addAt(label, Rule::Blanks, kLabelLength + starts[first], detail);
  } else {
    report.add(label, Rule::Blanks, detail);
  }
}

// `position` counts from 1 and serves the message only. Problems go under the label the record
// carries, even where that label is itself the fault. A failed comparison does not stop the ones
// after it, so one record may give several problems.
void checkFacts(const FrameRecord& record, const ExpectedRecord& fact, std::size_t position,
                Report& report) {
  const std::string& label = record.label;
  if (record.label != fact.label) {
    report.add(label, Rule::Label,
               "record " + std::to_string(position) + " has label " + quoted(record.label) +
                   ", expected " + quoted(fact.label));
  }
  if (record.text.size() != static_cast<std::size_t>(fact.textLength)) {
    report.add(label, Rule::TextLength,
               "text of " + std::to_string(record.text.size()) + " characters, expected " +
                   std::to_string(fact.textLength));
  }
  // A fact with an exact text is compared character by character, which leaves nothing for the
  // count of blanks to add.
  if (fact.exactText) {
    if (record.text != *fact.exactText) {
      // This form of std::mismatch stops at the end of the shorter text. If the record's text only
      // breaks off early, `at` is its length and its excerpt is empty.
      const auto mismatch = std::mismatch(record.text.begin(), record.text.end(),
                                          fact.exactText->begin(), fact.exactText->end());
      const auto at = static_cast<std::size_t>(mismatch.first - record.text.begin());
      report.addAt(label, Rule::ClosingRecord, kLabelLength + at,
                   "text reads " + excerpt(record.text, at) + ", expected " +
                       excerpt(*fact.exactText, at));
    }
  } else {
    checkBlanks(record, fact, report);
  }
  if (record.answer != fact.answer) {
    report.add(label, Rule::Answer,
               "answer " + quoted(record.answer) + ", expected " + quoted(fact.answer));
  }
  if (record.alternateAnswer != fact.alternateAnswer) {
    report.add(label, Rule::AlternateAnswer,
               "alternate answer " + quoted(record.alternateAnswer) + ", expected " +
                   quoted(fact.alternateAnswer));
  }
  // Holds pointers, not copies, so that the loop can tell the text from the other items by its
  // address.
  const std::array<std::pair<const char*, const std::string*>, 4> items = {{
      {"label", &record.label},
      {"text", &record.text},
      {"answer", &record.answer},
      {"alternate answer", &record.alternateAnswer},
  }};
  for (const auto& [name, value] : items) {
    // In the stored form a double quote closes an item and has no escape, so no item may hold one.
    // Only the first in each item is reported.
    const std::size_t quote = value->find('"');
    if (quote == std::string::npos) continue;
    if (value == &record.text) {
      report.addAt(label, Rule::DoubleQuote, kLabelLength + quote, "double quote in the text");
    } else {
      report.add(label, Rule::DoubleQuote, std::string("double quote in the ") + name);
    }
  }
}

// ---- layout ----

// Row ends inside label plus text that are followed by more wording; a row
// end within the trailing spaces breaks nothing.
std::vector<std::size_t> rowEndsBeforeWording(std::string_view printed) {
  std::vector<std::size_t> ends;
  // A row end counts only if something other than a space stands at it or after it. With 119
  // characters and the last one at index 118, the result is {80}: 160 is past the wording. Callers
  // rely on this: from each row end returned, a search for a character that is not a space stops
  // inside the text.
  const std::size_t last = printed.find_last_not_of(' ');
  if (last == std::string_view::npos) return ends;
  for (std::size_t end = kRowWidth; end <= last; end += kRowWidth) ends.push_back(end);
  return ends;
}

// Both ends of the run count as touching: for the row end 80, spaces at {76, 80} touch it, and so
// do spaces at {80, 84}.
bool touchesRowEnd(const Run& run, const std::vector<std::size_t>& rowEnds) {
  return std::any_of(rowEnds.begin(), rowEnds.end(),
                     [&](std::size_t end) { return run.begin <= end && end <= run.end; });
}

// Looks at the characters on either side of each row end. Wording on both sides is a cut word,
// wording only after it starts the next row in column 1, and a space after it means the break
// spaces run on and must end in the right column.
void checkRowEnds(const std::string& label, std::string_view printed, Report& report) {
  for (const std::size_t end : rowEndsBeforeWording(printed)) {
    const bool before = printed[end - 1] != ' ';
    const bool after = printed[end] != ' ';
    const std::string nextRow = std::to_string(end / kRowWidth + 1);
    if (before && after) {
      // Widens from the row end to the spaces around it, so that the message shows the whole word
      // and not just the half on one row.
      std::size_t wordBegin = end - 1;
      while (wordBegin > 0 && printed[wordBegin - 1] != ' ') --wordBegin;
      std::size_t wordEnd = end;
      while (wordEnd < printed.size() && printed[wordEnd] != ' ') ++wordEnd;
      report.addAt(label, Rule::WordCut, end - 1,
                   quoted(printed.substr(wordBegin, wordEnd - wordBegin)) +
                       " is cut by the row end: it runs on into row " + nextRow);
    } else if (after) {
      report.addAt(label, Rule::RowBreak, end,
                   "row " + nextRow +
                       " starts in column 1: the break spaces must run on to column 4");
    } else {
      // The loop needs no bound, since wording is known to follow this row end. The next row must
      // start four characters on: for the row end 80 the spaces must end at 84, which is row 2,
      // column 5. This holds also where a word ends exactly in column 80.
      std::size_t runEnd = end;
      while (printed[runEnd] == ' ') ++runEnd;
      if (runEnd != end + kIndent) {
        report.addAt(label, Rule::RowBreak, runEnd,
                     "the break spaces end at character " + std::to_string(runEnd) +
                         " of label and text, expected " + std::to_string(end + kIndent) +
                         " (row " + nextRow + " must start in column 5)");
      }
    }
  }
}

void checkSpaces(const std::string& label, std::string_view printed, Report& report) {
  const std::vector<std::size_t> rowEnds = rowEndsBeforeWording(printed);
  // Starting behind the label keeps the space that ends a label such as "01- " out of the count.
  for (const Run& run : runsOf(printed, ' ', kLabelLength)) {
    if (run.begin == kLabelLength) continue;  // reported as a leading space
    // Comes before the test for row ends: spaces that close the text have their own limit,
    // wherever they fall.
    if (run.end == printed.size()) {
      if (run.length() > kMaxTrailingSpaces) {
        report.addAt(label, Rule::TrailingSpaces, run.begin,
                     std::to_string(run.length()) + " spaces end the text; at most " +
                         std::to_string(kMaxTrailingSpaces));
      }
    } else if (!touchesRowEnd(run, rowEnds) && run.length() > 2) {
      // One or two spaces between words pass. A run that touches a row end is left to
      // checkRowEnds, so it is not reported twice.
      report.addAt(label, Rule::SpaceRun, run.begin,
                   std::to_string(run.length()) +
                       " spaces in a row inside a row: a line break must fill the row");
    }
  }
}

void checkQuotations(const std::string& label, std::string_view text, Report& report) {
  // Where the open quotation began, so that one never closed can be reported at its start. Only
  // one is remembered, as quotations do not nest.
  std::optional<std::size_t> open;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`') {
      if (open) {
        report.addAt(label, Rule::Quotation, kLabelLength + i,
                     "a grave accent opens a quotation inside another");
      }
      // The later grave accent takes the place of the earlier one, so the next apostrophe closes
      // it. "`a `b'" thus gives one problem, at the second accent, and none for an open quotation
      // at the end.
      open = i;
    } else if (text[i] == '\'') {
      if (!open) {
        report.addAt(label, Rule::Quotation, kLabelLength + i,
                     "an apostrophe with no quotation open; it only closes one opened by `");
      }
      open.reset();
    }
  }
  if (open) {
    report.addAt(label, Rule::Quotation, kLabelLength + *open,
                 "a quotation opened here is not closed with an apostrophe");
  }
}

void checkLayout(const FrameRecord& record, Report& report) {
  const std::string& label = record.label;
  // The row checks need the text as it stands on the screen, with the label in columns 1 to 4 of
  // the first row.
  const std::string printed = record.label + record.text;
  if (printed.size() > kMaxLength) {
    report.add(label, Rule::TooLong,
               "label and text take " + std::to_string(printed.size()) +
                   " characters, more than three rows (" + std::to_string(kMaxLength) + ")");
  }
  // The empty text is tested first, as front() needs at least one character.
  if (record.text.empty() || record.text.front() == ' ') {
    report.addAt(label, Rule::LeadingSpace, kLabelLength,
                 "the text must start with a character in column 5");
  }
  for (std::size_t i = 0; i < record.text.size(); ++i) {
    // The unsigned value keeps bytes from 0x80 up positive, both for the lookup and for the two
    // hexadecimal digits printed below.
    const auto b = static_cast<unsigned char>(record.text[i]);
    // A double quote has been reported by checkFacts under its own rule; without this it would be
    // reported again as a character outside the set.
    if (b == '"' || isAllowed(b)) continue;
    std::string character;
    appendUtf8(character, cp860ToUnicode(b));
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", b);
    report.addAt(label, Rule::Character, kLabelLength + i,
                 "character '" + character + "' (" + code + ") is not in the course's set");
  }
  checkQuotations(label, record.text, report);
  checkRowEnds(label, printed, report);
  checkSpaces(label, printed, report);
}

// ---- follow-ups ----

// Stands for a whole blank in an unwrapped text; the course never uses it.
constexpr char kBlankMark = '_';

// A text with each row break's spaces reduced to one and each blank to one
// mark (a follow-up may give a later blank another number of periods),
// remembering where each character stands in label plus text.
struct Unwrapped {
  std::string text;
  // As long as `text`: origin[k] is where text[k] stood, and for a run reduced to one character it
  // is where the run began.
  std::vector<std::size_t> origin;
};

// Rows break elsewhere once a blank is filled with a word of another length, so two texts can only
// be compared with their row breaks taken out.
Unwrapped unwrap(const FrameRecord& record) {
  const std::string printed = record.label + record.text;
  const std::vector<std::size_t> rowEnds = rowEndsBeforeWording(printed);
  Unwrapped out;
  std::size_t i = kLabelLength;
  while (i < printed.size()) {
    const char c = printed[i];
    if (c == ' ' || c == '.') {
      std::size_t end = i;
      while (end < printed.size() && printed[end] == c) ++end;
      // Spaces that run to the end are no row break and stay as they are; checkFollowUp cuts them
      // off on its own.
      const bool rowBreak = c == ' ' && end < printed.size() && touchesRowEnd({i, end}, rowEnds);
      const bool blank = c == '.' && isBlankRun({i, end});
      if (rowBreak || blank) {
        out.text += blank ? kBlankMark : ' ';
        out.origin.push_back(i);
        i = end;
        continue;
      }
    }
    out.text += c;
    out.origin.push_back(i);
    ++i;
  }
  return out;
}

// Splits the earlier text at its first blank into a head and a tail, matches the head from the
// front and the tail from the back, and takes what is left between them as the word filled in.
// From "O _ e _." to "O limiar e _." the head is "O ", the tail " e _." and the word "limiar". At
// most one problem is reported.
void checkFollowUp(const FrameRecord& previous, const ExpectedRecord& previousFact,
                   const FrameRecord& record, Report& report) {
  const std::string& label = record.label;
  const Unwrapped before = unwrap(previous);
  const Unwrapped after = unwrap(record);
  const std::size_t blank = before.text.find(kBlankMark);
  if (blank == std::string::npos) {
    report.add(label, Rule::FollowUp,
               "the record before, " + quoted(previous.label) + ", has no blank to fill in");
    return;
  }
  // Trailing spaces are compared on their own, after the wording.
  auto withoutTrailing = [](std::string_view s) {
    const std::size_t last = s.find_last_not_of(' ');
    return s.substr(0, last == std::string_view::npos ? 0 : last + 1);
  };
  // The views below point into `before` and `after`, which must stay unchanged for as long as they
  // are used.
  const std::string_view passage = withoutTrailing(before.text);
  const std::string_view head = passage.substr(0, blank);
  // Starts behind the mark; a blank that ends the passage leaves an empty tail, which matches at
  // once.
  const std::string_view tail = passage.substr(std::min(blank + 1, passage.size()));
  // Serves the messages only; the comparison itself works on head, tail and word.
  const std::string expected = std::string(head) + previousFact.spelledAnswer + std::string(tail);
  const std::string_view text = withoutTrailing(after.text);
  // Turns an index in the unwrapped text back into one in label plus text. An index past the end,
  // as when the text breaks off early, gives the place just behind the last character.
  auto placeOf = [&](std::size_t k) {
    return k < after.origin.size() ? after.origin[k] : kLabelLength + record.text.size();
  };

  // The part before the blank must come back unchanged, then the part after.
  // Excerpts start a little before the first difference, for context.
  constexpr std::size_t kContext = 12;
  std::size_t k = 0;
  while (k < head.size() && k < text.size() && text[k] == head[k]) ++k;
  if (k < head.size()) {
    const std::size_t from = k > kContext ? k - kContext : 0;
    report.addAt(label, Rule::FollowUp, placeOf(k),
                 "reads " + excerpt(text, from) + " where the text of " + quoted(previous.label) +
                     " with its first blank filled in reads " + excerpt(expected, from) +
                     " (row breaks shown as one space, blanks as _)");
    // The steps below subtract the head's length from the text's, which holds only because the
    // whole head was found at the front of the text.
    return;
  }

  std::size_t same = 0;
  // The bound keeps the match from the back out of the head, so no character counts for both
  // parts.
  while (same < tail.size() && same < text.size() - head.size() &&
         text[text.size() - 1 - same] == tail[tail.size() - 1 - same]) {
    ++same;
  }
  if (same < tail.size()) {
    // Both excerpts run to the end of their text, aligned there.
    const std::size_t at = text.size() - same - 1;
    // The context does not reach back into the head, which has already matched.
    const std::size_t from = std::max(at > kContext ? at - kContext : 0, head.size());
    // Leaves as many characters to the end of `expected` as the other excerpt has to the end of
    // its text. With 100 characters, `from` at 80 and 102 expected, it is 102 - 20 = 82. The min
    // keeps the result from going below 0.
    const std::size_t expectedFrom = expected.size() - std::min(expected.size(), text.size() - from);
    report.addAt(label, Rule::FollowUp, placeOf(at),
                 "ends " + excerpt(text, from) + " where the text of " + quoted(previous.label) +
                     " with its first blank filled in ends " + excerpt(expected, expectedFrom) +
                     " (row breaks shown as one space, blanks as _)");
    return;
  }

  // Head and tail were matched without overlap, so the length cannot go below 0; it is 0 when
  // nothing was filled in.
  const std::string_view word = text.substr(head.size(), text.size() - head.size() - tail.size());
  // Compared with the answer in the record itself, not in its fact, and without accents or case:
  // "não é" matches "nao e", and "vomitar" matches "Vomitar".
  if (plainLower(word) != lowerAscii(previous.answer)) {
    report.addAt(label, Rule::FollowUp, placeOf(head.size()),
                 "fills the blank of " + quoted(previous.label) + " with " + quoted(word) +
                     ", not with its answer " + quoted(previous.answer));
  } else if (lowerAscii(word) != previousFact.spelledAnswer) {
    // The right word with other accents is a rule of its own. Only the text's side is lowered
    // here, so the spelled answer in the facts must be in small letters.
    report.addAt(label, Rule::FollowUpAccents, placeOf(head.size()),
                 "writes the answer of " + quoted(previous.label) + " as " + quoted(word) +
                     ", expected " + quoted(previousFact.spelledAnswer));
  }
  // Trailing spaces may differ: they pad each text to its fixed length and
  // show nowhere on the screen.
}

// A letter in the third place marks a follow-up: "06a " is one, "06- " and the closing record's
// four spaces are not.
bool isFollowUpLabel(std::string_view label) {
  return label.size() == kLabelLength && label[2] >= 'a' && label[2] <= 'z';
}

// ---- stored form ----

// The items of one stored line: "item","item",... and nothing else.
struct ParsedLine {
  std::vector<std::string> items;
  std::size_t faultColumn = 0;  // 1-based; 0 when the line is well formed
  std::string fault;
};

// Reads items and commas in turn up to the line end or the first fault. Items read before a fault
// stay in the result, so the caller must look at `faultColumn` first.
ParsedLine parseStoredLine(std::string_view line) {
  ParsedLine parsed;
  auto fail = [&](std::size_t at, std::string why) {
    parsed.faultColumn = at + 1;
    parsed.fault = std::move(why);
    return parsed;
  };
  if (line.empty()) return fail(0, "empty line");
  std::size_t pos = 0;
  while (true) {
    // `pos` is inside the line whenever the loop comes here: the empty line is refused above, and
    // a comma with nothing behind it below. A space after a comma is a fault.
    if (line[pos] != '"') return fail(pos, "expected a double quote to open an item");
    const std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) return fail(pos, "item without its closing double quote");
    parsed.items.emplace_back(line.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    if (pos == line.size()) return parsed;
    // A carriage return left at the end of the line is a fault here too, since lines are split at
    // the line feed alone.
    if (line[pos] != ',') return fail(pos, "expected a comma or the line end after an item");
    // Points at the comma: in the four characters "a", with their quotes and comma, the comma is
    // at index 3 and the column reported is 4.
    if (++pos == line.size()) return fail(pos - 1, "the line ends with a comma");
  }
}

// One stored line as the course lays it out.
struct PlannedLine {
  std::string label;
  std::size_t items;
  // Marks the second line of a record kept on two; such a line has no label of its own to compare.
  bool answersOnly;
};

// Lays out the lines the facts call for, then compares the table with them by position. Beyond the
// quoting it looks at the number of items and the label; texts and answers are checked on the
// records.
void checkStoredForm(std::string_view storedForm, const std::vector<ExpectedRecord>& facts,
                     Report& report) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < storedForm.size();) {
    // A last line without a line feed ends with the table. A line feed at the very end adds no
    // line, but an empty line before it counts as one and is reported.
    const std::size_t end = std::min(storedForm.find('\n', pos), storedForm.size());
    lines.push_back(storedForm.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<PlannedLine> plan;
  for (const ExpectedRecord& fact : facts) {
    if (fact.answersOnOwnLine) {
      plan.push_back({fact.label, 2, false});
      plan.push_back({fact.label, 2, true});
    } else {
      plan.push_back({fact.label, 4, false});
    }
  }

  for (std::size_t i = 0; i < std::min(lines.size(), plan.size()); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    const PlannedLine& planned = plan[i];
    const ParsedLine parsed = parseStoredLine(lines[i]);
    if (parsed.faultColumn) {
      report.addLine(planned.label, Rule::StoredForm, lineNumber,
                     static_cast<int>(parsed.faultColumn), parsed.fault);
      // A malformed line still takes up its place, so the lines after it can be compared.
      continue;
    }
    if (parsed.items.size() != planned.items) {
      const char* expected = planned.answersOnly ? "its answer and alternate answer"
                             : planned.items == 2
                                 ? "label and text, the answers on a line of their own"
                                 : "label, text, answer and alternate answer";
      report.addLine(planned.label, Rule::StoredForm, lineNumber, 0,
                     std::to_string(parsed.items.size()) + " items on the line, expected " +
                         std::to_string(planned.items) + ": " + expected +
                         " (the lines after it are not compared)");
      // A wrong number of items may mean that a record is spread over other lines than planned,
      // which would put the later lines against the wrong records. The count of lines is not
      // compared then either.
      return;
    }
    if (!planned.answersOnly && parsed.items[0] != planned.label) {
      report.addLine(planned.label, Rule::StoredForm, lineNumber, 0,
                     "the line starts with " + quoted(parsed.items[0]) +
                         " where the record " + quoted(planned.label) + " belongs");
    }
  }
  if (lines.size() != plan.size()) {
    // The first line missing or the first one over. A line over belongs to no record and goes
    // without a label.
    const std::size_t first = std::min(lines.size(), plan.size());
    report.addLine(first < plan.size() ? plan[first].label : "", Rule::StoredForm,
                   static_cast<int>(first) + 1, 0,
                   "the table has " + std::to_string(lines.size()) + " lines, the course needs " +
                       std::to_string(plan.size()) +
                       " (one a record, two for each record with its answers on a line of "
                       "their own, nothing else)");
  }
}

// ---- credits ----

struct CreditFact {
  int line;  // credits line, 1-14
  int row;   // where the title screen prints it
  int column;
  std::size_t length;
};

constexpr std::array<CreditFact, 13> kCredits = {{
    {1, 4, 18, 41},  {2, 5, 28, 22},  {3, 6, 23, 31},  {4, 10, 22, 36}, {5, 11, 34, 9},
    {6, 12, 22, 33}, {8, 15, 14, 55}, {9, 16, 16, 31}, {10, 15, 42, 27}, {11, 21, 9, 65},
    {12, 22, 9, 56}, {13, 24, 5, 72}, {14, 1, 35, 8},
}};

constexpr std::size_t kBookTitleLength = 27;

}  // namespace

std::string_view ruleName(Rule rule) {
  // Has no default, so that a compiler can warn of a rule without a name.
  switch (rule) {
    case Rule::RecordCount: return "record-count";
    case Rule::Label: return "label";
    case Rule::TextLength: return "text-length";
    case Rule::Blanks: return "blanks";
    case Rule::StrayPeriods: return "stray-periods";
    case Rule::Answer: return "answer";
    case Rule::AlternateAnswer: return "alternate-answer";
    case Rule::ClosingRecord: return "closing-record";
    case Rule::TooLong: return "too-long";
    case Rule::LeadingSpace: return "leading-space";
    case Rule::RowBreak: return "row-break";
    case Rule::WordCut: return "word-cut";
    case Rule::SpaceRun: return "space-run";
    case Rule::TrailingSpaces: return "trailing-spaces";
    case Rule::Character: return "character";
    case Rule::DoubleQuote: return "double-quote";
    case Rule::Quotation: return "quotation";
    case Rule::FollowUp: return "follow-up";
    case Rule::FollowUpAccents: return "follow-up-accents";
    case Rule::StoredForm: return "stored-form";
    case Rule::CreditCount: return "credit-count";
    case Rule::CreditLength: return "credit-length";
    case Rule::CreditForm: return "credit-form";
  }
  return "?";
}

std::string describe(const Problem& problem) {
  // For these rules `line` is a credits line and the row is one of the screen, so the place is
  // worded differently below.
  const bool credit = problem.rule == Rule::CreditCount || problem.rule == Rule::CreditLength ||
                      problem.rule == Rule::CreditForm;
  std::string out;
  if (credit) {
    out = "credits";
    if (problem.line) {
      out += " line " + std::to_string(problem.line) + " (credit " +
             std::to_string(problem.line < 7 ? problem.line : problem.line - 1) + ")";
    }
  } else if (!problem.label.empty()) {
    out = "record " + quoted(problem.label);
  } else {
    // A wrong number of records and stored lines past the plan come with no label, as they belong
    // to the table and not to one record.
    out = "frame table";
  }
  out += " [" + std::string(ruleName(problem.rule)) + "]";
  // A stored line goes before a row, and its column is left out when 0. A problem with neither is
  // described without a place.
  if (!credit && problem.line) {
    out += " stored line " + std::to_string(problem.line);
    if (problem.column) out += ", column " + std::to_string(problem.column);
  } else if (problem.row) {
    out += (credit ? " screen row " : " row ") + std::to_string(problem.row) + ", column " +
           std::to_string(problem.column);
  }
  return out + ": " + problem.detail;
}

// In course order, which the checks depend on: records are paired with these by position, and a
// follow-up must come right after the record whose blank it fills. A follow-up has one blank fewer
// than that record, as "19- ", "19a " and "19b " have 3, 2 and 1.
std::vector<ExpectedRecord> courseFacts() {
  using test::cp860;
  // label, text length, periods of each blank, answer, alternate answer, the
  // answer as written out, whether its answers stand on a line of their own
  // (none does: the course file reader writes one record a line).
  std::vector<ExpectedRecord> facts = {
      {"01- ", 115, {7}, "reflexos", " ", cp860("reflexos")},
      {"02- ", 118, {7}, "responde", "reage", cp860("responde")},
      {"03- ", 90, {7}, "resposta", "reacao", cp860("resposta")},
      {"04- ", 90, {7}, "martelo", " ", cp860("martelo")},
      {"05- ", 110, {7}, "batida", " ", cp860("batida")},
      {"06- ", 113, {7, 7}, "estimulo", " ", cp860("estímulo")},
      {"06a ", 120, {7}, "estimulador", " ", cp860("estimulador")},
      {"07- ", 150, {7}, "estimulo", " ", cp860("estímulo")},
      {"08- ", 146, {7}, "eliciar", " ", cp860("eliciar")},
      {"09- ", 193, {6}, "elicia", " ", cp860("elicia")},
      {"10- ", 117, {7, 7}, "estimulo", " ", cp860("estímulo")},
      {"10a ", 118, {7}, "resposta", " ", cp860("resposta")},
      {"11- ", 62, {7}, "eliciado", " ", cp860("eliciado")},
      {"12- ", 192, {8}, "latencia", " ", cp860("latência")},
      {"13- ", 170, {7}, "limiar", " ", cp860("limiar")},
      {"14- ", 105, {7}, "piscada", " ", cp860("piscada")},
      {"15- ", 102, {7}, "limiar", " ", cp860("limiar")},
      {"16- ", 103, {7}, "latencia", " ", cp860("latência")},
      {"17- ", 231, {7}, "estimulo", " ", cp860("estímulo")},
      {"18- ", 93, {7}, "intensidade", " ", cp860("intensidade")},
      {"19- ", 144, {7, 7, 7}, "estimulo", " ", cp860("estímulo")},
      {"19a ", 131, {7, 7}, "resposta", " ", cp860("resposta")},
      {"19b ", 131, {7}, "nao e", " ", cp860("não é")},
      {"20- ", 197, {7, 7, 8}, "resposta", " ", cp860("resposta")},
      {"20a ", 197, {7, 8}, "estimulo", " ", cp860("estímulo")},
      {"20b ", 196, {7}, "reflexo", " ", cp860("reflexo")},
      {"21- ", 113, {7}, "limiar", " ", cp860("limiar")},
      {"22- ", 128, {7, 7}, "estimulo", " ", cp860("estímulo")},
      {"22a ", 128, {7}, "latencia", " ", cp860("latência")},
      {"23- ", 143, {7}, "limiar", " ", cp860("limiar")},
      {"24- ", 102, {7}, "maior", " ", cp860("maior")},
      {"25- ", 125, {7}, "reflexo", " ", cp860("reflexo")},
      {"26- ", 140, {7}, "elicia", " ", cp860("elicia")},
      {"27- ", 155, {7}, "latencia", " ", cp860("latência")},
      {"28- ", 136, {7, 7}, "resposta", " ", cp860("resposta")},
      {"28a ", 138, {8}, "estimulo", " ", cp860("estímulo")},
      {"29- ", 101, {7}, "limiar", " ", cp860("limiar")},
      {"30- ", 110, {8}, "reflexo", " ", cp860("reflexo")},
      {"31- ", 61, {7}, "elicia", " ", cp860("elicia")},
      {"32- ", 110, {9}, "magnitude", "intensidade", cp860("magnitude")},
      {"33- ", 60, {7}, "reflexo", " ", cp860("reflexo")},
      {"34- ", 221, {7, 7, 7}, "suor", " ", cp860("suor")},
      {"34a ", 220, {7, 7}, "calor", " ", cp860("calor")},
      {"34b ", 218, {7}, "reflexo", " ", cp860("reflexo")},
      {"35- ", 120, {7}, "limiar", " ", cp860("limiar")},
      {"36- ", 221, {7}, "estimulo", " ", cp860("estímulo")},
      {"37- ", 66, {7, 7}, "reflexo", " ", cp860("reflexo")},
      {"37a ", 66, {7}, "elicia", " ", cp860("elicia")},
      {"38- ", 121, {7, 7, 7}, "eliciar", " ", cp860("eliciar")},
      {"38a ", 121, {7, 7}, "Vomitar", " ", cp860("vomitar")},
      {"38b ", 121, {7}, "estimulo", " ", cp860("estímulo")},
      {"39- ", 115, {7}, "latencia", " ", cp860("latência")},
      {"40- ", 98, {7}, "abaixo", " ", cp860("abaixo")},
      {"41- ", 99, {7, 7, 7}, "tempo", " ", cp860("tempo")},
      {"41a ", 99, {7, 7}, "estimulo", " ", cp860("estímulo")},
      {"41b ", 99, {7}, "resposta", " ", cp860("resposta")},
      {"42- ", 148, {7}, "menor", " ", cp860("menor")},
      {"43- ", 151, {7, 7}, "mais", " ", cp860("mais")},
      {"43a ", 124, {7}, "maior", " ", cp860("maior")},
      {"44- ", 151, {7, 7}, "maior", " ", cp860("maior")},
      {"44a ", 149, {7}, "menor", " ", cp860("menor")},
      {"45- ", 172, {7, 7}, "maior", " ", cp860("maior")},
      {"45a ", 172, {7}, "menor", " ", cp860("menor")},
      {"46- ", 76, {7}, "latencia", " ", cp860("latência")},
      {"47- ", 129, {7, 7}, "magnitude", " ", cp860("magnitude")},
      {"47a ", 129, {7}, "latencia", " ", cp860("latência")},
      {"48- ", 74, {7}, "reflexo", " ", cp860("reflexo")},
      {"49- ", 236, {8}, "estimulo", " ", cp860("estímulo")},
      {"50- ", 203, {7}, "nao ha", " ", cp860("não há")},
      {"51- ", 104, {7}, "tempo", "intervalo", cp860("tempo")},
      {"52- ", 77, {7, 7, 7}, "limiar", " ", cp860("limiar")},
      {"52a ", 76, {7, 7}, "eliciar", " ", cp860("eliciar")},
      {"52b ", 76, {7}, "resposta", " ", cp860("resposta")},
      {"53- ", 52, {7, 7}, "estimulo", " ", cp860("estímulo")},
      {"53a ", 53, {7}, "resposta", " ", cp860("resposta")},
      {"54- ", 74, {7}, "intensidade", " ", cp860("intensidade")},
  };
  // The closing record has no blanks and its text is fixed whole. Its length is that of the
  // converted text, where an accented letter is one byte: 20 + 43 + 42 + 11 = 116.
  facts.push_back({"    ", 116, {}, " ", " ", " ", false,
                   cp860(std::string(20, ' ') + "Você concluiu a última questão do programa." +
                         std::string(42, ' ') + "MUITO BEM! ")});
  return facts;
}

std::vector<Problem> checkCourse(const std::vector<FrameRecord>& records,
                                 std::string_view storedForm,
                                 const std::vector<ExpectedRecord>& facts) {
  Report report;
  if (records.size() != facts.size()) {
    report.add("", Rule::RecordCount,
               std::to_string(records.size()) + " records, expected " +
                   std::to_string(facts.size()));
  }
  // With unequal numbers the common front is still compared. A record missing in the middle moves
  // up the ones after it, and these are then held against the wrong facts.
  const std::size_t count = std::min(records.size(), facts.size());
  for (std::size_t i = 0; i < count; ++i) {
    checkFacts(records[i], facts[i], i + 1, report);
    // The layout rules would refuse it: it starts with 20 spaces.
    if (facts[i].exactText) continue;  // the closing record is fixed whole
    checkLayout(records[i], report);
    // Asks the fact's label, not the record's, so a follow-up with a wrong label is still compared
    // with the record before it.
    if (i > 0 && isFollowUpLabel(facts[i].label)) {
      checkFollowUp(records[i - 1], facts[i - 1], records[i], report);
    }
  }
  checkStoredForm(storedForm, facts, report);
  return report.take();
}

std::vector<Problem> checkCredits(const std::vector<std::string>& credits) {
  Report report;
  if (credits.size() != kCredits.size()) {
    report.addCredit(Rule::CreditCount, 0, 0, 0,
                     std::to_string(credits.size()) + " credit texts, expected " +
                         std::to_string(kCredits.size()));
  }
  // Finds a credit by its line number rather than its index; gives nothing if the table has no
  // such line or the list is too short to reach it.
  auto text = [&](int line) -> std::optional<std::string_view> {
    for (std::size_t i = 0; i < std::min(credits.size(), kCredits.size()); ++i) {
      if (kCredits[i].line == line) return credits[i];
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < std::min(credits.size(), kCredits.size()); ++i) {
    const CreditFact& fact = kCredits[i];
    const std::string& credit = credits[i];
    // Turns an offset in the credit into a screen column: offset 0 is the column where the credit
    // starts.
    auto fault = [&](std::size_t at, std::string detail) {
      report.addCredit(Rule::CreditForm, fact.line, fact.row,
                       fact.column + static_cast<int>(at), std::move(detail));
    };
    if (credit.size() != fact.length) {
      report.addCredit(Rule::CreditLength, fact.line, fact.row, fact.column,
                       quoted(credit) + " has " + std::to_string(credit.size()) +
                           " characters, expected " + std::to_string(fact.length));
    }
    if (const std::size_t quote = credit.find('"'); quote != std::string::npos) {
      fault(quote, "double quote in a credit text");
    }
    if (fact.line <= 3) {
      const auto lower = std::find_if(credit.begin(), credit.end(), [](char c) {
        return isLowerCase(static_cast<unsigned char>(c));
      });
      if (lower != credit.end()) {
        fault(static_cast<std::size_t>(lower - credit.begin()),
              "lower-case letter in a line written in capitals: " + quoted(credit));
      }
    }
    // An empty credit is tested first, since back() needs a character. The place given is the one
    // just behind the credit, where the space belongs.
    if (fact.line == 2 && (credit.empty() || credit.back() != ' ')) {
      fault(credit.size(), "must end in a space");
    }
    const std::string_view prefix = fact.line == 4   ? "Disciplina: "
                                    : fact.line == 6 ? "Professor:  "
                                                     : "";
    if (!prefix.empty() && !std::string_view(credit).starts_with(prefix)) {
      fault(0, "must start with " + quoted(prefix));
    }
    if (fact.line == 14) {
      const bool framed = credit.size() == 8 && credit.front() == ' ' && credit.back() == ' ';
      // The length is tested before the range that leaves out the first and last character, which
      // would be invalid for an empty credit.
      const bool capitals =
          credit.size() == 8 && std::all_of(credit.begin() + 1, credit.end() - 1, [](char c) {
            return isCapital(static_cast<unsigned char>(c));
          });
      if (!framed || !capitals) {
        fault(0, "the title must be a space, six capitals and a space: " + quoted(credit));
      }
    }
    if (fact.line == 8) {
      const std::optional<std::string_view> title = text(10);
      if (title && title->size() == kBookTitleLength &&
          !std::string_view(credit).ends_with(*title)) {
        fault(credit.size() > kBookTitleLength ? credit.size() - kBookTitleLength : 0,
              "must end with the book's title of line 10, " + quoted(*title) +
                  ", which is printed over it");
      }
    }
  }
  return report.take();
}

}  // namespace quindora::test
