// The course a command line names, read whole before anything opens, so
// that a course with problems never starts.
#pragma once

#include <memory>
#include <string>

#include "content/course.h"

namespace quindora {

struct CourseArgument {
  // Null for the course built in.
  std::shared_ptr<const Course> course;
  // Not 0 when the program is to end with it instead: the file could not be
  // read, or its course has problems.
  int failureStatus = 0;
};

// The course at `path` (empty: the built-in one). Its problems go to
// standard error, each with its line; when they keep it from starting and
// nobody reads standard error (started without a terminal, by a double
// click on the file), they also show in a window until a key.
CourseArgument readCourseArgument(const std::string& path);

}  // namespace quindora
