#include "content/course.h"

#include <cstddef>

#include "content/embedded_course.h"

namespace quindora {

std::string_view courseFrameTable() { return embedded::frameTable(); }

std::string_view creditLine(int n) {
  // The course supplies lines 1-6 and 8-14, in that order.
  if (n >= 1 && n <= 6) return embedded::credit(static_cast<std::size_t>(n - 1));
  if (n >= 8 && n <= 14) return embedded::credit(static_cast<std::size_t>(n - 2));
  return {};
}

}  // namespace quindora
