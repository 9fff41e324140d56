// What holds of the screen whatever the program did: every pixel a colour,
// nothing below the mode's last row, the cursor and the mark on the screen.
// The fuzz targets check it after what they drive.
#pragma once

#include <cstdint>
#include <cstring>

#include "console/screen_model.h"
#include "fuzz/invariant.h"

namespace quindora::fuzz {

inline void requireScreenWhole(const ScreenModel& s) {
  // Eight pixels at a time: the bits any pixel has, on the screen and below it.
  std::uint64_t shown = 0, below = 0;
  for (int y = 0; y < 480; ++y) {
    const std::uint8_t* p = s.pixelRow(y);
    std::uint64_t& bits = y < s.height() ? shown : below;
    for (int x = 0; x < ScreenModel::kWidth; x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, p + x, sizeof eight);
      bits |= eight;
    }
  }
  require((shown & 0xF0F0F0F0F0F0F0F0u) == 0, "every pixel is a colour 0..15");
  require(below == 0, "nothing is drawn below the mode's last row");
}

// Where the cursor and the mark may ever be.
inline void requireOnScreen(const ScreenModel& screen) {
  const Cell cursor = screen.rawCursor();
  require(cursor.row >= 1 && cursor.row <= screen.rows(), "the cursor's row is on the screen");
  require(cursor.column >= 1 && cursor.column <= ScreenModel::kColumns + 1, "the cursor's column is 1..81");
  if (const auto mark = screen.mark()) {
    require(mark->row >= 1 && mark->row <= screen.rows(), "the mark's row is on the screen");
    require(mark->column >= 1 && mark->column <= ScreenModel::kColumns, "the mark's column is 1..80");
    require(*mark == cursor, "the mark stands at the cursor");
  }
}

}  // namespace quindora::fuzz
