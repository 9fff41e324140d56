// Writing the screen's pixels as a 16-colour PNG at the screen's own size.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace quindora {

// Returns false, with the reason in `error`, when the file cannot be written.
bool writeScreenPng(const ScreenModel& screen, const std::string& path, std::string& error);

}  // namespace quindora
