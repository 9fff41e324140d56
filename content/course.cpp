#include "content/course.h"

#include <cstddef>

#include "content/embedded_course.h"

namespace quindora {

std::string_view Course::creditLine(int n) const {
  // The course supplies lines 1-6 and 8-14, in that order.
  if (n >= 1 && n <= 6) return credits[static_cast<std::size_t>(n - 1)];
  if (n >= 8 && n <= 14) return credits[static_cast<std::size_t>(n - 2)];
  return {};
}

const Course& builtInCourse() {
  static const Course course = [] {
    Course made;
    made.frameTable = std::string(embedded::frameTable());
    for (std::size_t i = 0; i < made.credits.size(); ++i) made.credits[i] = std::string(embedded::credit(i));
    return made;
  }();
  return course;
}

std::string_view courseFrameTable() { return builtInCourse().frameTable; }

std::string_view creditLine(int n) { return builtInCourse().creditLine(n); }

}  // namespace quindora
