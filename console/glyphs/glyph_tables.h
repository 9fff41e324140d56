// Glyph bitmaps of the 256 code page 860 bytes, for 8x8 and 8x16 cells.
// One byte a pixel row, bit 7 the leftmost pixel. Generated at build time.
#pragma once

#include <cstdint>

namespace quindora {

const std::uint8_t* glyph8x8(std::uint8_t byte);   // 8 rows
const std::uint8_t* glyph8x16(std::uint8_t byte);  // 16 rows

}  // namespace quindora
