// The shipped course, made at build time from content/reflexo.curso, holds
// record for record, byte for byte, against the table the program had
// before the course became a course file (fixtures/, kept as it was).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/course.h"
#include "content/course_file/course_file.h"
#include "content/reader/frame_table.h"
#include "tests/content/fixture_text.h"
#include "tests/content/throwing_sink.h"

namespace quindora {
namespace {

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string here, so its absence shows only in the checks of the calling test.
std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(QUINDORA_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// Collects records up to and including the one labelled with four spaces, which closes the table.
// An error the table reports on the way leaves as an exception, because the sink throws.
std::vector<FrameRecord> recordsOf(std::string_view stored) {
  test::ThrowingSink sink;
  FrameTable table(stored, sink);
  std::vector<FrameRecord> records;
  do {
    records.push_back(table.nextRecord());
  } while (records.back().label != "    ");
  // Nothing may follow the closing record: one more read has to report OutOfData.
  EXPECT_EQ(test::fatalErrorOf([&] { table.nextRecord(); }), RuntimeError::OutOfData);
  return records;
}

TEST(ShippedCourseTest, MadeRecordsAreTheTableRecordForRecord) {
  const std::vector<FrameRecord> before = recordsOf(test::cp860(sourceFile("tests/content/fixtures/frames.txt")));
  const std::vector<FrameRecord> made = recordsOf(builtInCourse().frameTable);
  // The 77 count the closing record too. Both sizes are asserted, not expected, because the loop
  // indexes the two vectors together.
  ASSERT_EQ(before.size(), 77u);
  ASSERT_EQ(made.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(made[i].label, before[i].label) << "record " << i + 1;
    EXPECT_EQ(made[i].text, before[i].text) << "record " << i + 1 << " " << before[i].label;
    EXPECT_EQ(made[i].answer, before[i].answer) << before[i].label;
    EXPECT_EQ(made[i].alternateAnswer, before[i].alternateAnswer) << before[i].label;
  }
  EXPECT_EQ(builtInCourse().mainFrames, 54);
}

TEST(ShippedCourseTest, CreditsAreTheTextsOfBefore) {
  std::istringstream lines(sourceFile("tests/content/fixtures/credits.txt"));
  std::vector<std::string> before;
  // Drops the first and last byte of each line, so |abc| gives abc. This happens before the
  // conversion, so the delimiters must be single bytes in UTF-8; an empty line would make substr
  // throw.
  for (std::string line; std::getline(lines, line);) before.push_back(test::cp860(line.substr(1, line.size() - 2)));
  ASSERT_EQ(before.size(), 13u);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(builtInCourse().credits[i], before[i]) << "credit " << i;
}

TEST(ShippedCourseTest, TheFileReadAtRunTimeIsTheBuiltInCourse) {
  const CourseReading reading = readCourseFile(sourceFile("content/reflexo.curso"));
  // Stops here without a course, since the checks below dereference it.
  ASSERT_TRUE(reading.course) << (reading.problems.empty() ? "" : reading.problems.front().message);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.course->frameTable, builtInCourse().frameTable);
  EXPECT_EQ(reading.course->credits, builtInCourse().credits);
  EXPECT_EQ(reading.title, "O vocabulário do reflexo");
}

TEST(ShippedCourseTest, TheGuidesExampleCourseIsSound) {
  const CourseReading reading = readCourseFile(sourceFile("docs/ciclo-da-agua.curso"));
  // Reported before the assertion, so that a failed reading lists all its problems and not just
  // the missing course.
  for (const CourseProblem& problem : reading.problems) ADD_FAILURE() << problemLine("ciclo-da-agua.curso", problem);
  ASSERT_TRUE(reading.course);
  EXPECT_GE(reading.course->mainFrames, 8);
}

// The five-question course the guide walks through, as the guide shows it.
TEST(ShippedCourseTest, TheGuidesFiveQuestionCourseIsSound) {
  const std::string guide = sourceFile("docs/guia-do-professor.md");
  // The search starts at the heading, so an earlier example is not taken. A missing heading gives
  // npos, which carries through both searches to the assertions.
  const std::size_t start = guide.find("    Curso Quindora\n", guide.find("### Um curso de cinco perguntas"));
  const std::size_t end = guide.find("\nLinha a linha:", start);
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  std::string course;
  std::istringstream lines(guide.substr(start, end - start));
  // Takes off the four-space indent of the guide's code block. Lines of four characters or fewer
  // become empty lines, which keeps the blank ones in place.
  for (std::string line; std::getline(lines, line);) course += (line.size() > 4 ? line.substr(4) : "") + "\n";
  const CourseReading reading = readCourseFile(course);
  for (const CourseProblem& problem : reading.problems) ADD_FAILURE() << problemLine("guide", problem);
  ASSERT_TRUE(reading.course);
  EXPECT_EQ(reading.course->mainFrames, 5);
  EXPECT_EQ(reading.title, "As plantas e a luz");
}

}  // namespace
}  // namespace quindora
