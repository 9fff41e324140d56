// Glyph bitmaps of the 256 code page 860 bytes, for 8x8 and 8x16 cells.
// One byte a pixel row, bit 7 the leftmost pixel. Generated at build time.
#pragma once

#include <cstdint>

#include "console/glyphs/glyph_cell.h"

namespace quindora {

const std::uint8_t* glyph8x8(std::uint8_t byte);   // 8 rows
const std::uint8_t* glyph8x16(std::uint8_t byte);  // 16 rows

// The glyph of `byte` in cells `cellHeight` rows high: the 8x8 glyphs for
// 8 rows, the 8x16 glyphs otherwise.
inline const std::uint8_t* glyphForCell(int cellHeight, std::uint8_t byte) {
  return cellHeight == 8 ? glyph8x8(byte) : glyph8x16(byte);
}

}  // namespace quindora
