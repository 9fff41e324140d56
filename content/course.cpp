#include "content/course.h"

#include <cstddef>

namespace quindora {

std::string_view Course::creditLine(int n) const {
  // The course supplies lines 1-6 and 8-14, in that order.
  if (n >= 1 && n <= 6) return credits[static_cast<std::size_t>(n - 1)];
  if (n >= 8 && n <= 14) return credits[static_cast<std::size_t>(n - 2)];
  return {};
}

}  // namespace quindora
