// The content check itself: silent on a small valid course, and catching
// each kind of fault in a deliberately broken copy of it.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/reader/frame_table.h"
#include "tests/content/course_check.h"
#include "tests/content/fixture_text.h"
#include "tests/content/throwing_sink.h"

namespace quindora {
namespace {

using test::ExpectedRecord;
using test::Problem;
using test::Rule;
using test::cp860;

// Joins the problems one to a line, indented, for use in failure messages. An empty list gives
// "(none)", so a failed search for a fault still says plainly that nothing was reported.
std::string listed(const std::vector<Problem>& problems) {
  std::string out;
  for (const Problem& problem : problems) out += "  " + test::describe(problem) + "\n";
  return out.empty() ? "  (none)\n" : out;
}

// A text as printed behind its label: every further row follows the break
// spaces that fill the row and indent the next one by four columns.
std::string laidOut(std::string_view label, std::initializer_list<std::string_view> rows,
                    std::size_t trailing = 0) {
  // The label is part of the first screen row, so the text is built up behind it and the label is
  // cut off again at the end. Without it every row end would fall four columns late.
  std::string printed(label);
  bool first = true;
  for (std::string_view row : rows) {
    if (!first) {
      // Rounds the size up to a whole number of 80-column rows. With the label and a 64-character
      // first row the size is 68, so 12 spaces bring it to 80. A row that already ends at column
      // 80 gets no padding, only the indent below.
      printed.resize((printed.size() + 79) / 80 * 80, ' ');
      printed += "    ";
    }
    first = false;
    // Converting before appending keeps one byte per screen column. In UTF-8 an accented letter
    // takes two bytes, and the padding of the next row would come out short.
    printed += cp860(row);
  }
  // Trailing spaces count towards the text's fixed length, and they follow the last row without
  // any break.
  printed.append(trailing, ' ');
  return printed.substr(label.size());
}

// Four frames and the closing record: one-row, two-row and three-row texts,
// a follow-up whose rows break elsewhere than its main frame's and whose
// blank has another number of periods than the same blank there, a quotation,
// trailing spaces, and a record with its answers on a line of their own.
std::vector<ExpectedRecord> fixtureFacts() {
  // The lengths cover the text without its label, but with the break spaces. For "02- " the first
  // row gives 64 characters, the break 12 + 4 and the second row 44, together 124. The answer is
  // unaccented while its spelled form carries the accents that the follow-up must show. These
  // numbers must change together with the texts in fixtureRecords.
  return {
      {"01- ", 76, {7}, "reflexo", " ", "reflexo"},
      {"02- ", 124, {7, 7}, "estimulo", " ", cp860("estímulo")},
      {"02a ", 121, {8}, "resposta", "reacao", "resposta"},
      {"03- ", 176, {7}, "estimulo", " ", cp860("estímulo"), true},
      test::courseFacts().back(),
  };
}

// The records stand in the same order as fixtureFacts, because the facts are matched to them by
// position. The fault cases search for exact pieces of these texts, so rewording one can make an
// edit fail to apply. The closing text is taken from the course's own facts, which must have it
// set.
std::vector<FrameRecord> fixtureRecords() {
  return {
      {"01- ",
       laidOut("01- ", {"Quando o martelo toca o joelho, a perna se move. Esse movimento é um ......."}),
       "reflexo", " "},
      {"02- ",
       laidOut("02- ", {"A batida do martelo é o ....... que elicia o movimento da perna,",
                        "e o movimento da perna é a ....... ao toque."}),
       "estimulo", " "},
      {"02a ",
       laidOut("02a ", {"A batida do martelo é o estímulo que elicia o movimento da perna, e o",
                        "movimento da perna é a ........ ao toque."}),
       "resposta", "reacao"},
      {"03- ",
       laidOut("03- ",
               {"Um sopro no olho elicia a piscada. Dizemos que o sopro `elicia' a piscada;",
                "a piscada é a resposta e o sopro é o ....... dela. O reflexo é a relação",
                "entre os dois."},
               2),
       "estimulo", " "},
      {"    ", *test::courseFacts().back().exactText, " ", " "},
  };
}

// Writes the records as quoted items separated by commas, one record to a line. Where the fact
// asks for it, a line end takes the place of the comma before the answers, so that record spans
// two lines. Nothing is escaped, so a double quote put into a text goes into the stored form as it
// is.
std::string storedFormOf(const std::vector<FrameRecord>& records,
                         const std::vector<ExpectedRecord>& facts) {
  std::string stored;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const FrameRecord& r = records[i];
    // Facts are looked up by position, not by label. Once a record is erased, the ones after it
    // take the layout of their new position. The bounds test gives a record beyond the last fact
    // the one-line form.
    const bool ownLine = i < facts.size() && facts[i].answersOnOwnLine;
    stored += "\"" + r.label + "\",\"" + r.text + "\"" + (ownLine ? "\n" : ",") + "\"" +
              r.answer + "\",\"" + r.alternateAnswer + "\"\n";
  }
  return stored;
}

// Replaces the first `from` (UTF-8) in `s` (code page 860) with `to`.
void replace(std::string& s, std::string_view from, std::string_view to) {
  // Both search and replacement work on converted bytes. The length to replace must come from the
  // needle, since "é" is two bytes in the source but one in the text.
  const std::string needle = cp860(from);
  const std::size_t at = s.find(needle);
  // An edit that finds nothing would leave the fixture valid and make the fault case fail for a
  // misleading reason. Throwing names the piece of text that was not found.
  if (at == std::string::npos) throw std::logic_error("fixture edit does not apply: " + needle);
  s.replace(at, needle.size(), cp860(to));
}

// The baseline for the fault cases: only while the unedited fixture gives no problems can a
// reported fault be put down to the edit.
TEST(CourseCheckTest, ValidFixtureCourseHasNoProblems) {
  const std::vector<FrameRecord> records = fixtureRecords();
  const std::string stored = storedFormOf(records, fixtureFacts());

  // The fixture's stored form reads back as the records themselves.
  test::ThrowingSink sink;
  FrameTable table(stored, sink);
  for (const FrameRecord& record : records) EXPECT_EQ(table.nextRecord(), record);

  // The check takes the parsed records and the stored text separately, so the reading back above
  // matters: it shows that the two describe the same course.
  const std::vector<Problem> problems = test::checkCourse(records, stored, fixtureFacts());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// One broken copy and the problem it must cause. An edit of the records also reaches the stored
// form, which is built from them afterwards; an edit of the stored form leaves the records as they
// were. Either edit may be empty.
struct Fault {
  const char* name;
  std::function<void(std::vector<FrameRecord>&)> editRecords;
  std::function<void(std::string&)> editStored;
  Rule rule;
  // The label the problem must carry, which is the one after the edit: the case that renames "02a
  // " expects "02b ". It is empty for a fault of the whole course.
  std::string label;
};

// Test names say which case failed; the parameter shows as that too.
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class CourseCheckFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(CourseCheckFaultTest, ReportsTheBrokenRule) {
  const Fault& fault = GetParam();
  std::vector<FrameRecord> records = fixtureRecords();
  // Calling an empty std::function throws, so cases that edit only one side need this test and the
  // one below.
  if (fault.editRecords) fault.editRecords(records);
  // Must come after the edit of the records and before that of the stored text. Built earlier, it
  // would still hold the unedited records.
  std::string stored = storedFormOf(records, fixtureFacts());
  if (fault.editStored) fault.editStored(stored);

  const std::vector<Problem> problems = test::checkCourse(records, stored, fixtureFacts());
  // Looks for one match instead of a single problem, because an edit may break several rules at
  // once. Rejoining a cut word, for instance, also shortens the text by ten characters.
  const bool found = std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
    return p.rule == fault.rule && p.label == fault.label;
  });
  EXPECT_TRUE(found) << "expected [" << test::ruleName(fault.rule) << "] for \"" << fault.label
                     << "\", got:\n"
                     << listed(problems);
}

using Records = std::vector<FrameRecord>;
// Positions in fixtureRecords, to be kept in step with its order.
constexpr int k01 = 0, k02 = 1, k02a = 2, k03 = 3, kClosing = 4;

// Many edits give back the characters they take, as when "dois.  " becomes "dois...", so the text
// keeps its fixed length. The REM line goes in after the first line end, ahead of the second
// record, and so is expected under "02- ". The names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BrokenCopies, CourseCheckFaultTest,
    ::testing::Values(
        Fault{"RecordMissing", [](Records& r) { r.erase(r.begin() + k02a); }, {},
              Rule::RecordCount, ""},
        Fault{"WrongLabel", [](Records& r) { r[k02a].label = "02b "; }, {}, Rule::Label, "02b "},
        Fault{"TextOneShort", [](Records& r) { r[k03].text.pop_back(); }, {}, Rule::TextLength,
              "03- "},
        Fault{"BlankOfEightPeriods", [](Records& r) { replace(r[k01].text, "um .", "um .."); },
              {}, Rule::Blanks, "01- "},
        Fault{"BlankFilledIn",
              [](Records& r) { replace(r[k02].text, "a ....... ao", "a resposta ao"); }, {},
              Rule::Blanks, "02- "},
        Fault{"StrayPeriods", [](Records& r) { replace(r[k03].text, "dois.  ", "dois..."); }, {},
              Rule::StrayPeriods, "03- "},
        Fault{"WrongAnswer", [](Records& r) { r[k01].answer = "reflexos"; }, {}, Rule::Answer,
              "01- "},
        Fault{"AlternateAnswerLost", [](Records& r) { r[k02a].alternateAnswer = " "; }, {},
              Rule::AlternateAnswer, "02a "},
        Fault{"ClosingTextChanged",
              [](Records& r) { replace(r[kClosing].text, "BEM! ", "BEM!!"); }, {},
              Rule::ClosingRecord, "    "},
        Fault{"MoreThanThreeRows",
              [](Records& r) { r[k03].text += cp860(" E esta frase, longa demais, passa do fim da terceira linha da tela."); },
              {}, Rule::TooLong, "03- "},
        Fault{"LeadingSpace", [](Records& r) { r[k02].text.insert(0, " "); }, {},
              Rule::LeadingSpace, "02- "},
        Fault{"BreakEndsBeforeColumnFive",
              [](Records& r) {
                // Leaves 15 of the 16 break spaces, so the second row starts in column 4 instead
                // of column 5.
                replace(r[k02].text, "perna, ", "perna,");
                // Makes up for the space removed, keeping the length at 124.
                r[k02].text += ' ';
              },
              {}, Rule::RowBreak, "02- "},
        Fault{"ContinuationStartsInColumnOne",
              [](Records& r) {
                // Matches the last four of the 16 break spaces. The 12 left over just fill the
                // first row, which puts "e" in column 1 of the second.
                replace(r[k02].text, "    e o", "e o");
                r[k02].text += "    ";
              },
              {}, Rule::RowBreak, "02- "},
        Fault{"WordCutByRowEnd",
              [](Records& r) {
                // The break after "e o" in this text: 4 for the label and 69 for the row make 73,
                // then 7 spaces to column 80 and 4 of indent.
                const std::string run(11, ' ');
                // With a single space "movimento" starts in column 75 and needs nine columns, so
                // its last three letters fall on the next row.
                replace(r[k02a].text, "e o" + run + "movimento", "e o movimento");
              },
              {}, Rule::WordCut, "02a "},
        Fault{"SpaceRunInsideARow",
              [](Records& r) { replace(r[k02].text, "ao toque", "ao   toque"); }, {},
              Rule::SpaceRun, "02- "},
        Fault{"SevenTrailingSpaces", [](Records& r) { r[k03].text += "     "; }, {},
              Rule::TrailingSpaces, "03- "},
        Fault{"CharacterOutsideTheSet", [](Records& r) { replace(r[k01].text, "é", "è"); }, {},
              Rule::Character, "01- "},
        Fault{"DoubleQuoteInText",
              [](Records& r) { replace(r[k03].text, "`elicia'", "\"elicia\""); }, {},
              Rule::DoubleQuote, "03- "},
        Fault{"QuotationNotClosed",
              [](Records& r) { replace(r[k03].text, "elicia' a", "elicia, a"); }, {},
              Rule::Quotation, "03- "},
        Fault{"ApostropheWithoutOpening",
              [](Records& r) { replace(r[k03].text, "`elicia'", " elicia'"); }, {},
              Rule::Quotation, "03- "},
        Fault{"FollowUpRewordsThePassage",
              [](Records& r) { replace(r[k02a].text, "batida", "pancada"); }, {}, Rule::FollowUp,
              "02a "},
        Fault{"FollowUpRewordsAfterTheBlank",
              [](Records& r) { replace(r[k02a].text, "toque.", "toque!"); }, {}, Rule::FollowUp,
              "02a "},
        Fault{"FollowUpFillsInAnotherWord",
              [](Records& r) { replace(r[k02a].text, "estímulo", "impulso"); }, {},
              Rule::FollowUp, "02a "},
        Fault{"FollowUpWithoutAccents",
              [](Records& r) { replace(r[k02a].text, "estímulo", "estimulo"); }, {},
              Rule::FollowUpAccents, "02a "},
        Fault{"AnswersNotOnTheirOwnLine", {},
              [](std::string& s) { replace(s, "dois.  \"\n", "dois.  \","); }, Rule::StoredForm,
              "03- "},
        Fault{"AnswersMovedToTheirOwnLine", {},
              [](std::string& s) { replace(s, ".......\",\"reflexo", ".......\"\n\"reflexo"); },
              Rule::StoredForm, "01- "},
        Fault{"BlankAfterComma", {}, [](std::string& s) { replace(s, "\"01- \",", "\"01- \", "); },
              Rule::StoredForm, "01- "},
        Fault{"UnquotedItem", {}, [](std::string& s) { replace(s, "\"01- \"", "01- "); },
              Rule::StoredForm, "01- "},
        Fault{"CommentLine", {}, [](std::string& s) { s.insert(s.find('\n') + 1, "REM\n"); },
              Rule::StoredForm, "02- "},
        Fault{"EmptyLineAtTheEnd", {}, [](std::string& s) { s += "\n"; }, Rule::StoredForm,
              ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseCheckTest, ProblemNamesRecordRuleAndPlace) {
  std::vector<FrameRecord> records = fixtureRecords();
  replace(records[k01].text, "é um", "è um");
  const std::vector<Problem> problems =
      test::checkCourse(records, storedFormOf(records, fixtureFacts()), fixtureFacts());
  // Stops the test here unless there is exactly one problem, since the lines below read the first
  // element.
  ASSERT_EQ(problems.size(), 1u) << listed(problems);
  EXPECT_EQ(problems[0].row, 1);
  // The letter is the 65th character of the text, and the label adds four columns.
  EXPECT_EQ(problems[0].column, 69);
  EXPECT_EQ(test::describe(problems[0]),
            "record \"01- \" [character] row 1, column 69: character 'è' (0x8A) is not in the "
            "course's set");
}

// The course's own facts, checked against the rules they follow, so that a
// slip in the table cannot pass for a fault of the course.
TEST(CourseFactsTest, LabelsFollowTheCourseOrder) {
  const std::vector<ExpectedRecord> facts = test::courseFacts();
  const std::string withA = "06 10 19 20 22 28 34 37 38 41 43 44 45 47 52 53";
  const std::string withB = "19 20 34 38 41 52";
  std::vector<std::string> labels;
  for (int n = 1; n <= 54; ++n) {
    // The leading zero matters for the searches below: a bare "6" would be found inside "06" and a
    // bare "1" inside "10". Two digits can match only a whole entry, as spaces part the entries.
    const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
    labels.push_back(nn + "- ");
    if (withA.find(nn) != std::string::npos) labels.push_back(nn + "a ");
    if (withB.find(nn) != std::string::npos) labels.push_back(nn + "b ");
  }
  labels.push_back("    ");
  // 54 main frames, 16 with "a", 6 with "b" and the closing record make 77. It must hold before
  // the loop, which uses the index of a fact to read the list of labels.
  ASSERT_EQ(facts.size(), 77u);
  for (std::size_t i = 0; i < facts.size(); ++i) EXPECT_EQ(facts[i].label, labels[i]) << i;
}

TEST(CourseFactsTest, BlanksAndRowsAddUp) {
  const std::vector<ExpectedRecord> facts = test::courseFacts();
  // Counts the facts by screen rows, with the number of rows as the index. Index 3 is the last, so
  // no text may be longer than 236 characters.
  int rows[4] = {};
  for (std::size_t i = 0; i < facts.size(); ++i) {
    // Rounds label plus text up to whole rows: a length of 76 gives 159 / 80 = 1, and 77 gives 160
    // / 80 = 2.
    ++rows[(4 + facts[i].textLength + 79) / 80];
    // The closing record is counted above but has no successor to compare with.
    if (i + 1 == facts.size()) break;
    // A follow-up takes up the passage with one blank filled in.
    if (facts[i + 1].label[2] != '-' && facts[i + 1].label[2] != ' ') {
      // Each follow-up is compared with the record just before it, so a "b" frame has one blank
      // fewer than its "a" frame and two fewer than the main frame.
      EXPECT_EQ(facts[i + 1].blankPeriods.size() + 1, facts[i].blankPeriods.size())
          << facts[i + 1].label;
    }
  }
  // The three counts add up to the 77 records.
  EXPECT_EQ(rows[1], 12);
  EXPECT_EQ(rows[2], 50);
  EXPECT_EQ(rows[3], 15);
  EXPECT_EQ(facts.back().exactText->size(), 116u);
}

// ---- credits ----

std::vector<std::string> fixtureCredits() {
  return {
      "INSTITUTO DE CIENCIAS DO COMPORTAMENTO XY",
      "FACULDADE DE ESTUDOS  ",
      "DEPARTAMENTO DE APRENDIZAGEM AB",
      "Disciplina: Comportamento Reflexo II",
      "CRF-0101A",
      "Professor:  Fulano de Tal e Silva",
      "Autor Um, Autor Dois, Tres: Curso de Reflexos Humanos I",
      "Cidade X: Editora Y e Z, 1990. ",
      "Curso de Reflexos Humanos I",
      "Primeira versao do programa: equipe de instrucao programada, 1991",
      "Laboratorio de Ensino Programado do Departamento em 1991",
      "Reformulacao do software: equipe do projeto Quindora em C++, no ano 2024",
      " REFLEX ",
  };
}

TEST(CreditsCheckTest, ValidCreditsHaveNoProblems) {
  const std::vector<Problem> problems = test::checkCredits(fixtureCredits());
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// One edit of the valid credits and the problem it must cause. Unlike in Fault, the edit is called
// without a test, so every case must supply one.
struct CreditFault {
  const char* name;
  std::function<void(std::vector<std::string>&)> edit;
  Rule rule;
  // Zero when the number of texts is wrong, as that belongs to no single line.
  int line;  // credits line as the title screen numbers them
};

// GoogleTest finds this through the type's namespace, so it has to stay in the same one as
// CreditFault.
void PrintTo(const CreditFault& c, std::ostream* os) { *os << c.name; }

class CreditsFaultTest : public ::testing::TestWithParam<CreditFault> {};

TEST_P(CreditsFaultTest, ReportsTheBrokenRule) {
  std::vector<std::string> credits = fixtureCredits();
  GetParam().edit(credits);
  const std::vector<Problem> problems = test::checkCredits(credits);
  const bool found = std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
    return p.rule == GetParam().rule && p.line == GetParam().line;
  });
  EXPECT_TRUE(found) << listed(problems);
}

using Credits = std::vector<std::string>;
// Index of each credits line in the file: lines 1-6, then 8-14.
constexpr int fileIndex(int n) { return n < 7 ? n - 1 : n - 2; }

// Apart from the missing text and the one made too long, the edits keep the length, so only the
// form is at fault. "Professor: F", for example, is 12 characters like the "Professor:  " it
// replaces.
INSTANTIATE_TEST_SUITE_P(
    BrokenCredits, CreditsFaultTest,
    ::testing::Values(
        CreditFault{"OneMissing", [](Credits& c) { c.pop_back(); }, Rule::CreditCount, 0},
        CreditFault{"LineTooLong", [](Credits& c) { c[fileIndex(9)] += "X"; }, Rule::CreditLength, 9},
        CreditFault{"FacultyWithoutFinalSpace",
                    [](Credits& c) { c[fileIndex(2)] = "FACULDADE DE ESTUDOS X"; }, Rule::CreditForm, 2},
        CreditFault{"InstitutionNotInCapitals",
                    [](Credits& c) { c[fileIndex(1)][1] = 'n'; }, Rule::CreditForm, 1},
        CreditFault{"CoursePrefixMissing",
                    [](Credits& c) { c[fileIndex(4)].replace(0, 12, "Disciplina:_"); }, Rule::CreditForm,
                    4},
        CreditFault{"TeacherPrefixWithOneSpace",
                    [](Credits& c) { c[fileIndex(6)].replace(0, 12, "Professor: F"); }, Rule::CreditForm,
                    6},
        CreditFault{"TitleInLowerCase", [](Credits& c) { c[fileIndex(14)] = " Reflex "; },
                    Rule::CreditForm, 14},
        CreditFault{"TitleWithoutSpaces", [](Credits& c) { c[fileIndex(14)] = "XREFLEXX"; },
                    Rule::CreditForm, 14},
        CreditFault{"BookTitlesDisagree", [](Credits& c) { c[fileIndex(8)].back() = 'V'; },
                    Rule::CreditForm, 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindora
