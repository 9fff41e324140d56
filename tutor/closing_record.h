// The closing record, which ends the course: the one whose label is four
// spaces.
#pragma once

#include <string_view>

#include "content/reader/frame_record.h"

namespace quindora {

inline bool isClosingRecord(const FrameRecord& record) { return record.label == std::string_view("    "); }

}  // namespace quindora
