// Build tool: reads the shipped course file, written in UTF-8 so that it
// can be edited, and writes a C++ source holding the course's frame table,
// credits and frame count as code page 860 bytes.
//
// Usage: embed_course SOURCE_ROOT COURSE OUTPUT
// COURSE is a path relative to SOURCE_ROOT and names the file in messages
// ("content/reflexo.curso:12:5: ...").

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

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
  if (argc != 4) {
    std::cerr << "usage: embed_course SOURCE_ROOT COURSE OUTPUT\n";
    return 2;
  }
  const std::string name = argv[2];
  const std::string outputPath = argv[3];
  std::remove(outputPath.c_str());  // never leave a stale source behind a failure

  const quindora::LoadedFile loaded = quindora::loadCourseFile(std::string(argv[1]) + "/" + name);
  if (!loaded.bytes) {
    std::cerr << loaded.failure << '\n';
    return 1;
  }
  const quindora::CourseReading reading = quindora::readCourseFile(*loaded.bytes);
  for (const quindora::CourseProblem& problem : reading.problems) {
    std::cerr << quindora::problemLine(name, problem) << '\n';
  }
  if (!reading.course) return 1;

  std::ofstream out(outputPath, std::ios::binary);
  out << generatedSource(name, *reading.course);
  out.close();
  if (!out) {
    std::cerr << outputPath << ": cannot be written\n";
    std::remove(outputPath.c_str());
    return 1;
  }
  return 0;
}
