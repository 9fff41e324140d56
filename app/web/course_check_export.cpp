// The workshop page's checker: a course file's text read by the same
// reader as `quindora --check`, its problems and a summary handed to the
// page as JSON (oficina_check.js).
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "content/course_file/browser_data.h"
#include "content/course_file/course_file.h"

namespace {

// What the last check gave; the page reads it before it checks again.
std::string answer;

struct Summary {
  int frames = 0;
  int followUps = 0;
};

// Counted from the sound course's records, one a line, each opening with
// its quoted label: "01- " a main frame, "01a " a follow-up; the closing
// record's label is blank.
Summary summaryOf(std::string_view table) {
  Summary summary;
  std::size_t at = 0;
  while (at < table.size()) {
    std::size_t end = table.find('\n', at);
    if (end == std::string_view::npos) end = table.size();
    const std::string_view record = table.substr(at, end - at);
    if (record.size() > 3 && record[0] == '"' && record[1] != ' ') {
      if (record[3] == '-') ++summary.frames;
      if (record[3] == 'a' || record[3] == 'b') ++summary.followUps;
    }
    at = end + 1;
  }
  return summary;
}

}  // namespace

// Checks SIZE bytes at TEXT as a course file; gives
// {"problems": [{"line", "column", "message", "warning"}...], "title",
//  "summary": {"frames", "followUps", "blanks"} or null when not sound,
//  "course": {"title", "frames", "labels"} as the build writes them, or null},
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quindora_check_course(const char* text, int size) {
  const std::string_view bytes(text, size > 0 ? static_cast<std::size_t>(size) : 0);
  const quindora::CourseReading reading = quindora::readCourseFile(bytes);
  answer = "{\"problems\":[";
  bool first = true;
  for (const quindora::CourseProblem& problem : reading.problems) {
    if (!first) answer += ',';
    first = false;
    answer += "{\"line\":" + std::to_string(problem.line) + ",\"column\":" + std::to_string(problem.column) +
              ",\"message\":";
    answer += quindora::jsonString(problem.message);
    answer += problem.warning ? ",\"warning\":true}" : ",\"warning\":false}";
  }
  answer += "],\"title\":";
  answer += quindora::jsonString(reading.title);
  answer += ",\"summary\":";
  if (reading.course) {
    const Summary summary = summaryOf(reading.course->frameTable);
    // Each record asks for one blank: a frame's first, each follow-up the next.
    answer += "{\"frames\":" + std::to_string(summary.frames) + ",\"followUps\":" +
              std::to_string(summary.followUps) + ",\"blanks\":" + std::to_string(summary.frames + summary.followUps) +
              "}";
  } else {
    answer += "null";
  }
  // What the learner's single file and package are made of (the workshop's downloads).
  answer += ",\"course\":";
  const std::optional<std::string> data = quindora::courseBrowserData(reading);
  answer += data ? *data : "null";
  answer += '}';
  return answer.c_str();
}
