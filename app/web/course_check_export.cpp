// The workshop page's checker: a course file's text read by the same
// reader as `quindora --check`, its problems and a summary handed to the
// page as JSON (oficina_check.js).
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "content/course_file/course_file.h"

namespace {

// What the last check gave; the page reads it before it checks again.
std::string answer;

void appendJsonString(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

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
//  "summary": {"frames", "followUps", "blanks"} or null when not sound},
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
    appendJsonString(answer, problem.message);
    answer += problem.warning ? ",\"warning\":true}" : ",\"warning\":false}";
  }
  answer += "],\"title\":";
  appendJsonString(answer, reading.title);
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
  answer += '}';
  return answer.c_str();
}
