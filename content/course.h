// The course built into the program: the frame table's stored form and the
// credits texts supplied with it, as code page 860 bytes.
#pragma once

#include <string_view>

namespace quindora {

// The stored form to hand to FrameTable.
std::string_view courseFrameTable();

// Credits line n of the title screen, for n = 1 to 6 and 8 to 14. Line 7 is
// part of the tutor, not of the course: it and any other n give an empty view.
std::string_view creditLine(int n);

}  // namespace quindora
