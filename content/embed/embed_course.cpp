// Build tool: reads the shipped course file, written in UTF-8 so that it
// can be edited, and writes a C++ source holding the course's frame table,
// credits and frame count as code page 860 bytes.
//
// Usage: embed_course SOURCE_ROOT COURSE OUTPUT [FRAMES_JSON]
// COURSE is a path relative to SOURCE_ROOT (or an absolute one) and names
// the file in messages ("content/reflexo.curso:12:5: ..."). FRAMES_JSON,
// when given, gets what the browser's page and package need of the course,
// read through the frame table reader, in UTF-8: {"title": the course's
// title, "frames": [[id, answer, alternate or ""], ...] in table order,
// "labels": {label as shown: id}}.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "content/course_file/browser_data.h"
#include "content/course_file/course_file.h"

namespace {

// A C++ string literal for code page 860 bytes; octal escapes have a fixed
// length, so they never swallow the character that follows.
std::string literal(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\\' || b == '?') {
      out += '\\';
      out += ch;
    } else if (b >= 0x20 && b < 0x7F) {
      out += ch;
    } else if (b == '\n') {
      out += "\\n";
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", b);
      out += buffer;
    }
  }
  return out + '"';
}

bool writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  out.close();
  if (out) return true;
  std::cerr << path << ": cannot be written\n";
  std::remove(path.c_str());
  return false;
}

std::string generatedSource(const std::string& name, const quindora::Course& course) {
  std::string out;
  out += "// Generated from " + name + " by embed_course. Do not edit.\n";
  out += "#include \"content/embedded_course.h\"\n\n";
  out += "namespace quindora::embedded {\nnamespace {\n\n";
  out += "constexpr char kFrameTable[] =\n";
  const std::string_view table = course.frameTable;
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = std::min(table.find('\n', start), table.size() - 1) + 1;
    out += "    " + literal(table.substr(start, end - start)) + (end < table.size() ? "\n" : "");
    start = end;
  }
  if (table.empty()) out += "    \"\"";
  out += ";\n\n";
  out += "constexpr std::string_view kCredits[] = {\n";
  for (const std::string& text : course.credits) {
    out += "    std::string_view(" + literal(text) + ", " + std::to_string(text.size()) + "),\n";
  }
  out += "};\n\n}  // namespace\n\n";
  out += "std::string_view frameTable() { return {kFrameTable, sizeof kFrameTable - 1}; }\n\n";
  out += "std::string_view credit(std::size_t index) {\n";
  out += "  return index < std::size(kCredits) ? kCredits[index] : std::string_view();\n";
  out += "}\n\n";
  out += "int mainFrames() { return " + std::to_string(course.mainFrames) + "; }\n\n";
  out += "}  // namespace quindora::embedded\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: embed_course SOURCE_ROOT COURSE OUTPUT [FRAMES_JSON]\n";
    return 2;
  }
  const std::string name = argv[2];
  const std::string outputPath = argv[3];
  const std::string jsonPath = argc == 5 ? argv[4] : "";
  // Never leave a stale output behind a failure.
  std::remove(outputPath.c_str());
  if (!jsonPath.empty()) std::remove(jsonPath.c_str());

  const quindora::LoadedFile loaded =
      quindora::loadCourseFile(name.starts_with('/') ? name : std::string(argv[1]) + "/" + name);
  if (!loaded.bytes) {
    std::cerr << loaded.failure << '\n';
    return 1;
  }
  const quindora::CourseReading reading = quindora::readCourseFile(*loaded.bytes);
  for (const quindora::CourseProblem& problem : reading.problems) {
    std::cerr << quindora::problemLine(name, problem) << '\n';
  }
  if (!reading.course) return 1;

  std::optional<std::string> frames;
  if (!jsonPath.empty()) {
    frames = quindora::courseBrowserData(reading);
    if (!frames) {
      std::cerr << name << ": the frame table made of it does not read back\n";
      return 1;
    }
  }
  if (!writeFile(outputPath, generatedSource(name, *reading.course))) return 1;
  if (!jsonPath.empty() && !writeFile(jsonPath, *frames)) {
    std::remove(outputPath.c_str());
    return 1;
  }
  return 0;
}
