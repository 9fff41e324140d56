// The course built into the program: read through the frame table as the
// tutor reads it, and held to every fixed fact and layout rule.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "console/codepage/codepage860.h"
#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tests/content/course_check.h"
#include "tests/content/throwing_sink.h"

namespace quindora {
namespace {

using test::fatalErrorOf;
using test::ThrowingSink;

// Counts main frames, follow-ups and the closing record, which is the last one.
constexpr int kRecords = 77;

TEST(CourseTableTest, FirstRecordAtStartAndAfterRewind) {
  ThrowingSink sink;
  FrameTable table(courseFrameTable(), sink);
  // Two reads move the table past its start, so the read after rewind shows that the position
  // really went back.
  EXPECT_EQ(table.nextRecord().label, "01- ");
  EXPECT_EQ(table.nextRecord().label, "02- ");
  table.rewind();
  EXPECT_EQ(table.nextRecord().label, "01- ");
}

TEST(CourseTableTest, SeventySeventhReadIsTheClosingRecordAndTheNextIsOutOfData) {
  ThrowingSink sink;
  FrameTable table(courseFrameTable(), sink);
  // Starts at 1 to make 76 reads, which leaves the closing record for the 77th. The assertion
  // stops at the first failing read and names it.
  for (int i = 1; i < kRecords; ++i) {
    ASSERT_EQ(fatalErrorOf([&] { table.nextRecord(); }), std::nullopt) << "read " << i;
  }
  const FrameRecord closing = table.nextRecord();
  EXPECT_EQ(closing.label, "    ");
  EXPECT_EQ(closing.text.substr(0, 21), std::string(20, ' ') + "V");
  EXPECT_EQ(closing.answer, " ");
  EXPECT_EQ(fatalErrorOf([&] { table.nextRecord(); }), RuntimeError::OutOfData);
  // Running out of data must not leave the table stuck: a rewind makes it readable again.
  table.rewind();
  EXPECT_EQ(table.nextRecord().label, "01- ");
}

TEST(CourseTableTest, ValuesKeepTheirSpacesAndSplitRecordsReadAlike) {
  ThrowingSink sink;
  FrameTable table(courseFrameTable(), sink);
  std::vector<FrameRecord> records;
  for (int i = 0; i < kRecords; ++i) records.push_back(table.nextRecord());
  // Labels match with their trailing space, so "06a" without it finds nothing. An unknown label
  // gives a default record rather than an error.
  auto find = [&](std::string_view label) {
    for (const FrameRecord& r : records) {
      if (r.label == label) return r;
    }
    return FrameRecord{};
  };
  EXPECT_EQ(find("06a ").label, "06a ");
  EXPECT_EQ(find("06a ").answer, "estimulador");
  // The four whose answers stood on a line of their own in the table the
  // course file was made from (tests/content/fixtures/frames.txt).
  EXPECT_EQ(find("17- ").answer, "estimulo");
  EXPECT_EQ(find("45- ").answer, "maior");
  EXPECT_EQ(find("45a ").answer, "menor");
  EXPECT_EQ(find("49- ").answer, "estimulo");
  for (std::string_view label : {"17- ", "45- ", "45a ", "49- "}) {
    EXPECT_EQ(find(label).alternateAnswer, " ") << label;
  }
  // With the four columns of the label this is 240, exactly three full rows of 80, the most a
  // record may take.
  EXPECT_EQ(find("49- ").text.size(), 236u);
}

TEST(CourseTableTest, LineEndsAreLineFeeds) {
  EXPECT_EQ(courseFrameTable().find('\r'), std::string_view::npos);
}

// Reads all records; a fault of the stored form becomes a problem too.
std::vector<FrameRecord> readCourse(std::vector<test::Problem>& problems) {
  ThrowingSink sink;
  FrameTable table(courseFrameTable(), sink);
  std::vector<FrameRecord> records;
  for (int i = 0; i < kRecords; ++i) {
    // When nextRecord fails, push_back is not reached, so the list holds only records that were
    // read whole.
    const auto error = fatalErrorOf([&] { records.push_back(table.nextRecord()); });
    if (error) {
      // Names the record by its 1-based number and by the label read before it, as the failing one
      // has no label to show. A stop at i = 4 is reported as record 5, after the label of the
      // fourth.
      problems.push_back({"", test::Rule::StoredForm, 0, 0, 0,
                          "reading record " + std::to_string(i + 1) + " (after " +
                              (records.empty() ? std::string("none") : records.back().label) +
                              ") stops with \"" + std::string(runtimeErrorMessage(*error)) +
                              "\""});
      // Reading ends at the first fault; the records read so far still go to the content check.
      break;
    }
  }
  return records;
}

// Prints nothing when there are no problems, so a passing run stays quiet.
void print(const char* what, const std::vector<test::Problem>& problems) {
  if (problems.empty()) return;
  std::cout << problems.size() << " problems in " << what << ":\n";
  for (const test::Problem& problem : problems) std::cout << "  " << describe(problem) << "\n";
}

TEST(CourseContentTest, FrameTableFollowsEveryRule) {
  std::vector<test::Problem> problems;
  const std::vector<FrameRecord> records = readCourse(problems);
  const std::vector<test::Problem> found =
      test::checkCourse(records, courseFrameTable(), test::courseFacts());
  // Faults of reading come first, then those of the content check, so that one run lists both
  // before the test fails.
  problems.insert(problems.end(), found.begin(), found.end());
  print("the built-in frame table (made from content/reflexo.curso)", problems);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, listed above";
}

TEST(CourseContentTest, CreditsFollowEveryRule) {
  std::vector<std::string> credits;
  for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}) {
    credits.emplace_back(creditLine(n));
  }
  const std::vector<test::Problem> problems = test::checkCredits(credits);
  print("the built-in credits (made from content/reflexo.curso)", problems);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, listed above";
}

TEST(CourseContentTest, CreditLineSevenAndOthersOutOfRangeAreEmpty) {
  for (int n : {0, 7, 15, -1}) EXPECT_TRUE(creditLine(n).empty()) << n;
  EXPECT_EQ(creditLine(4).substr(0, 12), "Disciplina: ");
  EXPECT_EQ(creditLine(14).size(), 8u);
}

}  // namespace
}  // namespace quindora
