// Typed text (UTF-8, as a window system or a browser delivers it) as the
// keys the program reads: one key a character, a character code page 860
// lacks as the refused key.
#pragma once

#include <string_view>
#include <vector>

#include "console/key.h"

namespace quindora {

std::vector<InputEvent> typedText(std::string_view utf8);

}  // namespace quindora
