// The course bytes as the build embeds them, in a source generated from
// the shipped course file (content/reflexo.curso). Read them through course.h.
#pragma once

#include <cstddef>
#include <string_view>

namespace quindora::embedded {

// The frame table's stored form, code page 860, LF line ends.
std::string_view frameTable();

// Credit text `index` (0 to 12) in file order; empty beyond.
std::string_view credit(std::size_t index);

// How many main frames the course has.
int mainFrames();

}  // namespace quindora::embedded
