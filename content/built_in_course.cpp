/*
 * Builds the course from the embedded data on first use; the accessors then return views into that
 * one constant copy.
 */
#include <cstddef>

#include "content/course.h"
#include "content/embedded_course.h"

namespace quindora {

const Course& builtInCourse() {
  static const Course course = [] {
    Course made;
    made.frameTable = std::string(embedded::frameTable());
    for (std::size_t i = 0; i < made.credits.size(); ++i) made.credits[i] = std::string(embedded::credit(i));
    made.mainFrames = embedded::mainFrames();
    return made;
  }();
  return course;
}

std::string_view courseFrameTable() { return builtInCourse().frameTable; }

std::string_view creditLine(int n) { return builtInCourse().creditLine(n); }

}  // namespace quindora
