// From the terminal's input (ncurses get_wch) to the PC's keys.
#pragma once

#include <optional>

#include "console/key.h"

namespace quindora {

struct TerminalInput {
  std::optional<InputEvent> event;
  // The terminal changed size (KEY_RESIZE): not a key.
  bool resized = false;
};

// What one get_wch result gives: `status` is OK for a character (a Unicode
// code point in the locale's encoding) or KEY_CODE_YES for a key code.
// Characters outside code page 860 come as a refused key; Ctrl+C, which the
// raw terminal delivers as character 3, is Ctrl+Break.
TerminalInput translateTerminalKey(int status, unsigned code);

}  // namespace quindora
