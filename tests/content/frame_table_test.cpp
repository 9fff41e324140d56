// The reader of the stored form, on small stored texts.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "content/reader/frame_table.h"
#include "tests/content/throwing_sink.h"

namespace quindora {
namespace {

using test::fatalErrorOf;
using test::ThrowingSink;

// One stored text and the records it must give. The four strings of a record stand in stored
// order: label, text, answer, alternate answer.
struct ReadCase {
  const char* name;
  std::string stored;
  std::vector<FrameRecord> expected;
};

// Test names say which case failed; the parameter shows as that too.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FrameTableReadTest : public ::testing::TestWithParam<ReadCase> {};

// Every record comes back as written, and the table is then used up.
TEST_P(FrameTableReadTest, ReadsEveryRecordThenRunsOutOfData) {
  const ReadCase& c = GetParam();
  ThrowingSink sink;
  FrameTable table(c.stored, sink);
  // Comparing whole records checks all four items at once, so an item that slips into the
  // neighbouring field shows up.
  for (const FrameRecord& expected : c.expected) EXPECT_EQ(table.nextRecord(), expected);
  // This read shows that nothing is left over. A reader that split an item in two could still
  // match the expected records, but would not end here with OutOfData.
  EXPECT_EQ(fatalErrorOf([&] { table.nextRecord(); }), RuntimeError::OutOfData);
}

// A record is four items wherever the line ends fall, so a line end separates items just as a
// comma does. Quotes decide about blanks: "06a " keeps its space, while an unquoted 01- followed
// by a space becomes "01-". In a,,c, the line end after the last comma closes an empty fourth
// item. An unclosed quote takes everything up to the line end, so "d e " keeps its trailing space,
// but the CR of a CR LF is not part of the item.
INSTANTIATE_TEST_SUITE_P(
    StoredForms, FrameTableReadTest,
    ::testing::Values(
        ReadCase{"SpacesInsideQuotesAreKept",
                 "\"06a \",\"  two  spaces \",\"x\",\" \"\n",
                 {{"06a ", "  two  spaces ", "x", " "}}},
        ReadCase{"AnswersOnALineOfTheirOwn",
                 "\"17- \",\"first\"\n\"estimulo\",\" \"\n\"18- \",\"second\",\"b\",\"c\"\n",
                 {{"17- ", "first", "estimulo", " "}, {"18- ", "second", "b", "c"}}},
        ReadCase{"SeveralRecordsOnOneLine",
                 "\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\"\n",
                 {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}}},
        ReadCase{"BlanksBetweenItemsAreSkipped",
                 "  \"a\" ,\t\"b\"  ,  \"c\",\"d\"  \t\n",
                 {{"a", "b", "c", "d"}}},
        ReadCase{"UnquotedItemsLoseOuterBlanks",
                 "01- ,  some text \t,ans,alt  \n",
                 {{"01-", "some text", "ans", "alt"}}},
        ReadCase{"EmptyUnquotedItems", "a,,c,\n", {{"a", "", "c", ""}}},
        ReadCase{"CrLfLineEnds",
                 "\"a\",\"b\"\r\n\"c\",\"d\"\r\nx,y,z,w\r\n",
                 {{"a", "b", "c", "d"}, {"x", "y", "z", "w"}}},
        ReadCase{"UnclosedQuoteRunsToTheLineEnd",
                 "\"a\",\"b\",\"c\",\"d e \n\"f\",\"g\",\"h\",\"i\r\n",
                 {{"a", "b", "c", "d e "}, {"f", "g", "h", "i"}}},
        ReadCase{"NoLineEndAfterTheLastItem",
                 "\"a\",\"b\",\"c\",\"d\"",
                 {{"a", "b", "c", "d"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A faulty second record and the error that reading it must report.
struct FaultCase {
  const char* name;
  std::string stored;
  RuntimeError error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FrameTableFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The fault lies in the second record: the first is still handed out, since
// the text is read only as far as each record needs.
TEST_P(FrameTableFaultTest, ReportsTheFaultWhenTheRecordIsRead) {
  const FaultCase& c = GetParam();
  ThrowingSink sink;
  // The good record ends with its own line feed, so the faulty text starts on a fresh line and
  // cannot be taken for a continuation of it.
  FrameTable table("\"01- \",\"text\",\"x\",\" \"\n" + c.stored, sink);
  // The outer parentheses are needed because the macro would otherwise split the braced list at
  // its commas.
  EXPECT_EQ(table.nextRecord(), (FrameRecord{"01- ", "text", "x", " "}));
  EXPECT_EQ(fatalErrorOf([&] { table.nextRecord(); }), c.error);
}

// After an item only blanks, a comma or a line end may follow, and anything else is a SyntaxError.
// A lone CR is not a line end. The rule holds after the fourth item too, so "d"" fails although
// all four items are complete. OutOfData means the text ended before the fourth item: "a","b","c",
// with nothing behind it lacks an item, whereas the same comma before a line feed would give an
// empty one.
INSTANTIATE_TEST_SUITE_P(
    Faults, FrameTableFaultTest,
    ::testing::Values(
        FaultCase{"TextAfterClosingQuote", "\"a\"x,\"b\",\"c\",\"d\"\n", RuntimeError::SyntaxError},
        FaultCase{"TwoItemsWithoutComma", "\"a\" \"b\",\"c\",\"d\"\n", RuntimeError::SyntaxError},
        FaultCase{"SemicolonForComma", "\"a\";\"b\",\"c\",\"d\"\n", RuntimeError::SyntaxError},
        FaultCase{"CarriageReturnWithoutLineFeed", "\"a\"\r\"b\",\"c\",\"d\"\n",
                  RuntimeError::SyntaxError},
        FaultCase{"QuoteAfterLastItem", "\"a\",\"b\",\"c\",\"d\"\"\n", RuntimeError::SyntaxError},
        FaultCase{"EndsInsideARecord", "\"a\",\"b\",\"c\"\n", RuntimeError::OutOfData},
        FaultCase{"EndsAfterAComma", "\"a\",\"b\",\"c\",", RuntimeError::OutOfData},
        FaultCase{"OnlyBlanksLeft", "  \t", RuntimeError::OutOfData}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTableTest, EmptyTableIsOutOfData) {
  ThrowingSink sink;
  // Construction is outside fatalErrorOf, so an empty text must be accepted here and reported only
  // by the first read.
  FrameTable table("", sink);
  EXPECT_EQ(fatalErrorOf([&] { table.nextRecord(); }), RuntimeError::OutOfData);
}

TEST(FrameTableTest, RewindStartsAgainAtTheFirstRecordEvenAfterRunningOut) {
  ThrowingSink sink;
  FrameTable table("\"01- \",\"a\",\"b\",\" \"\n\"02- \",\"c\",\"d\",\" \"\n", sink);
  EXPECT_EQ(table.nextRecord().label, "01- ");
  // The first rewind comes in the middle of the table, the second after OutOfData. Running out
  // must not be a lasting state.
  table.rewind();
  EXPECT_EQ(table.nextRecord().label, "01- ");
  EXPECT_EQ(table.nextRecord().label, "02- ");
  EXPECT_EQ(fatalErrorOf([&] { table.nextRecord(); }), RuntimeError::OutOfData);
  table.rewind();
  EXPECT_EQ(table.nextRecord().label, "01- ");
}

TEST(FrameTableTest, TablesReadIndependently) {
  ThrowingSink sink;
  const std::string stored = "\"01- \",\"a\",\"b\",\" \"\n\"02- \",\"c\",\"d\",\" \"\n";
  FrameTable first(stored, sink);
  // Both tables are made from the same string, yet each keeps its own position. The second is read
  // between the first one's reads and after its rewind, and must still go from "01- " to "02- ".
  FrameTable second(stored, sink);
  EXPECT_EQ(first.nextRecord().label, "01- ");
  EXPECT_EQ(first.nextRecord().label, "02- ");
  EXPECT_EQ(second.nextRecord().label, "01- ");
  first.rewind();
  EXPECT_EQ(second.nextRecord().label, "02- ");
}

TEST(FrameTableTest, KeepsItsOwnCopyOfTheText) {
  ThrowingSink sink;
  // The string lives on the heap so that it can be destroyed before the first read. A table that
  // kept only a view of it would then read freed memory.
  auto stored = std::make_unique<std::string>("\"01- \",\"a\",\"b\",\" \"\n");
  FrameTable table(*stored, sink);
  stored.reset();
  EXPECT_EQ(table.nextRecord().label, "01- ");
}

// The number is a double, and whole numbers this small are held exactly, so EXPECT_EQ can compare
// without a tolerance.
struct LabelCase {
  std::string label;
  double number;
};

// The quotes make blank and empty labels visible. This suite has no name generator, so its cases
// are numbered and the printed label tells them apart.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << '"' << c.label << '"'; }

class LabelNumberTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelNumberTest, GivesTheNumberTheLabelBeginsWith) {
  EXPECT_EQ(labelNumber(GetParam().label), GetParam().number) << '"' << GetParam().label << '"';
}

// Leading blanks, tabs and line ends are skipped, then digits are read up to the first other
// character: "06a " gives 6 and "07-3" gives 7. A label with no digit at that point gives 0, so
// "-5" is 0 and not minus five, and the blank label of the closing record is 0 as well. "120"
// shows that the number is not cut to two digits.
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelNumberTest,
    ::testing::Values(LabelCase{"01- ", 1}, LabelCase{"06a ", 6}, LabelCase{"19b ", 19},
                      LabelCase{"54- ", 54}, LabelCase{"    ", 0}, LabelCase{"", 0},
                      LabelCase{" \t\n\r12- ", 12},
                      // The hyphen behind the digits is neither a sign nor a minus.
                      LabelCase{"07-3", 7}, LabelCase{"-5", 0}, LabelCase{"x12", 0},
                      LabelCase{"120", 120}));

}  // namespace
}  // namespace quindora
