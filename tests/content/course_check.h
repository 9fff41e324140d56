// The content check: compares a course with the facts fixed for each record
// and with the layout rules that every frame text obeys, and lists every
// fault with the record, the rule and the place on the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/reader/frame_record.h"

namespace quindora::test {

enum class Rule {
  RecordCount,      // not the right number of records
  Label,            // label not the one fixed for that position
  TextLength,       // text not of its fixed length
  Blanks,           // blanks or their periods not as fixed
  StrayPeriods,     // a run of 2 or more periods that is not a blank (6 to 9)
  Answer,           // answer not as fixed
  AlternateAnswer,  // alternate answer not as fixed
  ClosingRecord,    // the closing record's text not exactly as fixed
  TooLong,          // label and text longer than three rows
  LeadingSpace,     // text does not start under column 5 with a character
  RowBreak,         // a row ends without the break spaces ending at column 4 of the next
  WordCut,          // a word runs over a row end
  SpaceRun,         // three or more spaces that are neither a row break nor trailing
  TrailingSpaces,   // more than six spaces at the end of a text
  Character,        // a character outside the course's set
  DoubleQuote,      // a double quote inside an item
  Quotation,        // grave accent and apostrophe not paired as a quotation
  FollowUp,         // follow-up text is not the previous text with its blank filled in
  FollowUpAccents,  // the filled-in word lacks its accents
  StoredForm,       // the stored text's lines not as the course's lines
  CreditCount,      // not 13 credit texts
  CreditLength,     // a credit text not of its fixed length
  CreditForm,       // a credit text's fixed part or form wrong
};

std::string_view ruleName(Rule rule);

struct Problem {
  std::string label;  // record label, code page 860; empty for credits and the whole table
  Rule rule;
  int row = 0;     // 1-based screen row of label plus text; 0 if no single place
  int column = 0;  // 1-based screen column
  int line = 0;    // stored-form line, or credits line (1-14); 0 if none
  std::string detail;  // UTF-8
};

// One line, e.g. record "06a " word-cut at row 1, column 80: ...
std::string describe(const Problem& problem);

// What is fixed about one record; the text's wording is free.
struct ExpectedRecord {
  ExpectedRecord(std::string label, int textLength, std::vector<int> blankPeriods,
                 std::string answer, std::string alternateAnswer, std::string spelledAnswer,
                 bool answersOnOwnLine = false, std::optional<std::string> exactText = {})
      : label(std::move(label)),
        textLength(textLength),
        blankPeriods(std::move(blankPeriods)),
        answer(std::move(answer)),
        alternateAnswer(std::move(alternateAnswer)),
        spelledAnswer(std::move(spelledAnswer)),
        answersOnOwnLine(answersOnOwnLine),
        exactText(std::move(exactText)) {}

  std::string label;
  int textLength = 0;
  std::vector<int> blankPeriods;  // periods in each blank, in order
  std::string answer;
  std::string alternateAnswer;
  // The answer as a follow-up writes it out: lower case, accented (cp860).
  std::string spelledAnswer;
  bool answersOnOwnLine = false;  // answer and alternate on a stored line of their own
  std::optional<std::string> exactText;  // set for the closing record only
};

// The 77 records of the course built into the program.
std::vector<ExpectedRecord> courseFacts();

// All faults of `records`, read from `storedForm`, against `facts`.
std::vector<Problem> checkCourse(const std::vector<FrameRecord>& records,
                                 std::string_view storedForm,
                                 const std::vector<ExpectedRecord>& facts);

// All faults of the 13 credit texts (credits lines 1-6 and 8-14, in order).
std::vector<Problem> checkCredits(const std::vector<std::string>& credits);

}  // namespace quindora::test
