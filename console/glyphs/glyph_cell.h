// The character cell, of the screen and of its glyphs: 8 pixels wide, one
// byte a pixel row (bit 7 the leftmost pixel); 8 rows high in 640x200, 16
// in 640x480.
#pragma once

namespace quindora {

inline constexpr int kCellWidth = 8;

}  // namespace quindora
