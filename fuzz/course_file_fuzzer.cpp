// The course file reader on random files: it gives a course exactly when it
// finds no problem but warnings, every problem has a line and a column,
// and a course it gives is one the tutor can run: the frame table reads
// to its closing record without a fault, 1 to 99 main frames, every frame
// within three rows with one to three blanks, every answer one a learner
// can type and the screen can show. Reading twice gives the same.
//
// Input: the bytes of a course file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/course_file/course_file.h"
#include "content/reader/frame_table.h"
#include "fuzz/invariant.h"
#include "fuzz/throwing_sink.h"

namespace quindora::fuzz {
namespace {

void requireReply(const std::string& reply) {
  require(!reply.empty() && reply.size() <= 16, "a reply is 1 to 16 characters");
  for (char c : reply) {
    const auto b = static_cast<unsigned char>(c);
    require(b >= 0x20 && b < 0x7F && c != ',' && c != '"', "a reply is plain ASCII without comma or quote");
  }
  require(reply.front() != ' ' && reply.back() != ' ', "a reply has no space at either end");
  require(reply != "a" && reply != "A" && reply != "f" && reply != "F", "a reply is never A or F");
}

void checkCourse(const Course& course) {
  require(course.mainFrames >= 1 && course.mainFrames <= 99, "1 to 99 main frames");
  ThrowingSink sink;
  FrameTable table(course.frameTable, sink);
  int mains = 0;
  for (;;) {
    FrameRecord record;
    try {
      record = table.nextRecord();
    } catch (const Raised&) {
      require(false, "the frame table reads to its closing record");
    }
    if (record.label == "    ") break;
    require(record.label.size() == 4, "a label has four characters");
    if (record.label[2] == '-') ++mains;
    require(labelNumber(record.label) == mains, "labels count the main frames in order");
    require(record.label.size() + record.text.size() <= 240, "a frame takes at most three rows");
    require(record.text.find("...") != std::string::npos, "a frame has a blank");
    for (char c : record.text) {
      const auto b = static_cast<unsigned char>(c);
      require(b >= 0x20 && b != 0x7F && c != '"', "a text holds only what the screen shows");
    }
    requireReply(record.answer);
    if (record.alternateAnswer != " ") requireReply(record.alternateAnswer);
  }
  require(mains == course.mainFrames, "the frame count is the table's");
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora;
  using namespace quindora::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CourseReading reading = readCourseFile(bytes);
  bool faults = false;
  for (const CourseProblem& problem : reading.problems) {
    require(problem.line >= 1 && problem.column >= 1, "a problem has a line and a column");
    require(!problem.message.empty(), "a problem says what is wrong");
    faults = faults || !problem.warning;
  }
  require(reading.course.has_value() != faults, "a course exactly when there is no problem");
  if (reading.course) checkCourse(*reading.course);

  const CourseReading again = readCourseFile(bytes);
  require(again.problems.size() == reading.problems.size() &&
              again.course.has_value() == reading.course.has_value() &&
              (!again.course || again.course->frameTable == reading.course->frameTable),
          "reading twice gives the same");
  return 0;
}
