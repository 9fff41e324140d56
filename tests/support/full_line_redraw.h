// The line editor's line drawn in full, cell by cell, as a check on the
// editor, which draws only the cells a key changes: drawing the whole line
// over the editor's screen must change nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/line_editor.h"
#include "console/screen_model.h"

namespace quindora::testing {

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
// line before the last key and after it). `scratch` is any screen, to be
// overwritten: the redraw is drawn over a copy, and the rows it may draw in
// are compared.
inline bool showsLineAsFullRedraw(const LineEditor& editor, const ScreenModel& screen, std::size_t count,
                                  ScreenModel& scratch) {
  if (count == 0) return true;
  scratch = screen;
  drawLineInFull(editor, scratch, count);
  const int lastOffset = editor.start.column - 1 + static_cast<int>(count) - 1;
  const int first = std::max({editor.start.row, screen.viewportTop(), 1});
  const int last = std::min({editor.start.row + lastOffset / ScreenModel::kColumns, editor.lastRow, screen.rows()});
  if (first > last) return true;
  const int h = screen.cellHeight();
  // Pixel rows lie one after another.
  const std::size_t bytes = static_cast<std::size_t>((last - first + 1) * h) * static_cast<std::size_t>(screen.width());
  if (std::memcmp(screen.pixelRow((first - 1) * h), scratch.pixelRow((first - 1) * h), bytes) != 0) return false;
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (screen.cellByte(row, column) != scratch.cellByte(row, column)) return false;
    }
  }
  return true;
}

}  // namespace quindora::testing
