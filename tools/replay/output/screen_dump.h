// The screen as text: what a person reads in each cell, and in which colour.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace quindora {

// The shot's header line, then one "|...|" line per text row with the
// characters (UTF-8) and one ":...:" line per row with their colours.
std::string dumpScreen(const ScreenModel& screen, int shotNumber, double clockSeconds);

}  // namespace quindora
