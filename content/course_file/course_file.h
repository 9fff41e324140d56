// A course file: the plain text a teacher writes (the format is in the
// guide, docs/guia-do-professor.md, "Escreva o seu curso"), read into the
// Course the tutor takes, or into the list of what is wrong with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/course.h"

namespace quindora {

// A file larger than this is refused before it is read: a course of 99
// frames with all their follow-ups takes under 100 KB.
inline constexpr std::size_t kCourseFileLimit = 1024 * 1024;

struct CourseProblem {
  int line = 0;    // from 1
  int column = 0;  // from 1, in characters of the line as written
  std::string message;  // one sentence in the user's language, UTF-8
  // A warning leaves the course sound.
  bool warning = false;
};

struct CourseReading {
  // Set when the course is sound (no problem but warnings).
  std::optional<Course> course;
  // The course's title as written (UTF-8); empty when it has none.
  std::string title;
  // In the order of the file.
  std::vector<CourseProblem> problems;
};

// Reads the bytes of a course file; never reads outside `bytes`.
CourseReading readCourseFile(std::string_view bytes);

// What loading a file gives: its bytes, or why there are none (a sentence
// in the user's language naming the file).
struct LoadedFile {
  std::optional<std::string> bytes;
  std::string failure;
};

// Reads the file at `path`, refusing a directory and a file over the limit.
LoadedFile loadCourseFile(const std::string& path);

// "NAME:LINE:COLUMN: message", as a checker prints each problem.
std::string problemLine(std::string_view name, const CourseProblem& problem);

}  // namespace quindora
