// The text a screen row shows, as code page 860 bytes: what a person reads
// there, for a screen reader and for tests that read the screen as words.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace quindora {

// The row's bytes, a cell never written (0) as a space, trailing spaces cut.
std::string rowText(const ScreenModel& screen, int row);
// The same into `text`, reusing its room.
void readRowText(const ScreenModel& screen, int row, std::string& text);

}  // namespace quindora
