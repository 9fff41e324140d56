// The text a screen row holds, for tests that read the screen as words.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen_model.h"

namespace quindora {

// The row's bytes, blank cells as spaces, trailing spaces cut.
inline std::string rowText(const ScreenModel& screen, int row) {
  std::string text;
  for (int c = 1; c <= ScreenModel::kColumns; ++c) {
    const std::uint8_t b = screen.cellByte(row, c);
    text += static_cast<char>(b == 0 ? ' ' : b);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace quindora
