// The screen model as a text terminal shows it: one character and two
// colours a text cell, worked out from the model's pixels and the bytes last
// drawn in its cells. Knows no terminal library.
//
// A cell holding a byte shows that character, its colours read from the
// glyph's pixels and the rest. Other lit cells are drawings: a cell mostly
// covered by a filled area shows as that colour; one that box outlines pass
// through shows a box-drawing character joining the cell edges the lines
// cross. The line editor's mark is the cell shown in reverse video.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/screen_model.h"

namespace quindora {

// Box-drawing characters, or + - | where the locale cannot show them.
enum class LineStyle { Unicode, Ascii };

struct TermCell {
  char32_t ch = U' ';
  std::uint8_t fg = 15;  // PC colours 0-15
  std::uint8_t bg = 0;
  bool reverse = false;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

// Which edges of a cell the lines through it cross.
namespace edges {
inline constexpr unsigned kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
}
// The character joining `edgeBits`; a lone edge reads as the straight line.
char32_t boxCharacter(unsigned edgeBits, LineStyle style);

// Text cell (row, column), 1-based.
TermCell deriveCell(const ScreenModel& screen, int row, int column, LineStyle style);
// The 80 cells of a text row.
void deriveRow(const ScreenModel& screen, int row, LineStyle style, std::span<TermCell, ScreenModel::kColumns> out);

// The text rows (index 1 to `rows`) whose cells a change of the pixel rows
// `changed` can alter: those it covers, and a row beside them when the change
// comes within two pixels of it, as a cell's lines and fills are read from
// the pixels just around it too.
std::vector<bool> rowsToDerive(DirtySpan changed, int cellHeight, int rows);

}  // namespace quindora
