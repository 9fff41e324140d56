// The line editor's line drawn in full, cell by cell, as a check on the
// editor, which draws only the cells a key changes: the screen must be what
// drawing the whole line would leave.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/line_editor.h"
#include "console/screen_model.h"

namespace quindora::test {

// Draws characters [0, count) of the line in every cell where the line is
// visible, a blank for each past the line's end.
inline void drawLineInFull(const LineEditor& editor, ScreenModel& screen, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int offset = editor.start.column - 1 + static_cast<int>(i);
    const Cell cell{editor.start.row + offset / ScreenModel::kColumns, offset % ScreenModel::kColumns + 1};
    if (cell.row < screen.viewportTop() || cell.row > editor.lastRow) continue;
    screen.drawGlyphAt(cell, i < editor.text.size() ? static_cast<std::uint8_t>(editor.text[i]) : ' ');
  }
}

// Whether the editor's screen is what a full redraw of its line gives;
// `count` is how many characters the full redraw draws (the longer of the
// line before the last key and after it). A redraw changes only the cells
// it draws, and leaves in each what it draws there, whatever was there: so
// it is drawn on `scratch` (any screen, overwritten) in the same mode,
// colour and viewport, and those cells are compared.
inline bool showsLineAsFullRedraw(const LineEditor& editor, const ScreenModel& screen, std::size_t count,
                                  ScreenModel& scratch) {
  if (scratch.mode() != screen.mode() && !scratch.setMode(screen.mode())) return false;
  if (!scratch.setColour(screen.textColour())) return false;
  if (!scratch.setTextViewport(screen.viewportTop(), screen.viewportBottom())) return false;
  drawLineInFull(editor, scratch, count);
  const int h = screen.cellHeight();
  // A run of the line's cells on one row at a time.
  for (std::size_t i = 0; i < count;) {
    const int offset = editor.start.column - 1 + static_cast<int>(i);
    const int row = editor.start.row + offset / ScreenModel::kColumns;
    const int column = offset % ScreenModel::kColumns + 1;
    const int run = static_cast<int>(std::min<std::size_t>(count - i, static_cast<std::size_t>(ScreenModel::kColumns + 1 - column)));
    i += static_cast<std::size_t>(run);
    if (row < screen.viewportTop() || row > editor.lastRow || row > screen.rows()) continue;
    for (int y = (row - 1) * h; y < row * h; ++y) {
      const int x = (column - 1) * 8;
      if (std::memcmp(screen.pixelRow(y) + x, scratch.pixelRow(y) + x, static_cast<std::size_t>(run) * 8) != 0) return false;
    }
    for (int c = column; c < column + run; ++c) {
      if (screen.cellByte(row, c) != scratch.cellByte(row, c)) return false;
    }
  }
  return true;
}

}  // namespace quindora::test
