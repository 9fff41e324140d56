#include "console/screen_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "console/glyphs/glyph_tables.h"

namespace quindora {
namespace {

constexpr int kMaxRows = 30;

// For each glyph row's bits, its eight pixels as they lie in memory from
// left to right: 0xFF where a bit is set (the leftmost pixel is the top
// bit), to be masked with the ink.
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int dx = 0; dx < 8; ++dx) {
      const int shift = 8 * (std::endian::native == std::endian::little ? dx : 7 - dx);
      if (bits & (0x80 >> dx)) masks[static_cast<std::size_t>(bits)] |= std::uint64_t{0xFF} << shift;
    }
  }
  return masks;
}();

}  // namespace

ScreenModel::ScreenModel()
    : pixels_(static_cast<std::size_t>(kWidth) * kMaxHeight, 0),
      cells_(static_cast<std::size_t>(kColumns) * kMaxRows, 0) {
  markDirty(0, height_ - 1);
}

int ScreenModel::cursorRow() const {
  if (cursor_.column <= kColumns) return cursor_.row;
  return cursor_.row >= bottom_ ? bottom_ : cursor_.row + 1;
}

int ScreenModel::cursorColumn() const { return cursor_.column <= kColumns ? cursor_.column : 1; }

bool ScreenModel::setMode(Mode mode) {
  switch (mode) {
    case Mode::Mode640x200:
      height_ = 200;
      rows_ = 25;
      cellHeight_ = 8;
      break;
    case Mode::Mode640x480:
      height_ = 480;
      rows_ = 30;
      cellHeight_ = 16;
      break;
    default:
      return false;
  }
  mode_ = mode;
  clearPixelsAndCells();
  colour_ = 15;
  top_ = 1;
  bottom_ = rows_ - 1;
  cursor_ = Cell{1, 1};
  mark_.reset();
  dirty_ = DirtySpan{};
  markDirty(0, height_ - 1);
  return true;
}

void ScreenModel::clearScreen() {
  clearPixelsAndCells();
  cursor_ = Cell{top_, 1};
  markDirty(0, height_ - 1);
}

bool ScreenModel::setColour(int colour) {
  if (colour < 0 || colour > 15) return false;
  colour_ = colour;
  return true;
}

bool ScreenModel::moveCursor(int row, int column) {
  const bool rowOk = (row >= top_ && row <= bottom_) || row == rows_;
  if (!rowOk || column < 1 || column > kColumns) return false;
  cursor_ = Cell{row, column};
  return true;
}

bool ScreenModel::moveCursor(int column) { return moveCursor(cursorRow(), column); }

bool ScreenModel::setTextViewport(int top, int bottom) {
  if (top < 1 || top > bottom || bottom > rows_) return false;
  top_ = top;
  bottom_ = bottom;
  cursor_ = Cell{top_, 1};
  return true;
}

bool ScreenModel::drawBox(int x1, int y1, int x2, int y2, int colour) {
  if (colour < 0 || colour > 15) return false;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const auto c = static_cast<std::uint8_t>(colour);
  const int left = std::max(x1, 0), right = std::min(x2, kWidth - 1);
  const int upper = std::max(y1, 0), lower = std::min(y2, height_ - 1);
  if (left > right || upper > lower) return true;
  for (int y : {y1, y2}) {
    if (y < 0 || y >= height_) continue;
    fillRun(y, left, right, c);
    touchCells(left, y, right, y);
  }
  for (int x : {x1, x2}) {
    if (x < 0 || x >= kWidth) continue;
    for (int y = upper; y <= lower; ++y) row(y)[x] = c;
    touchCells(x, upper, x, lower);
  }
  notePainted(lower);
  markDirty(upper, lower);
  return true;
}

bool ScreenModel::fillBox(int x1, int y1, int x2, int y2, int colour) {
  if (colour < 0 || colour > 15) return false;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int left = std::max(x1, 0), right = std::min(x2, kWidth - 1);
  const int upper = std::max(y1, 0), lower = std::min(y2, height_ - 1);
  if (left > right || upper > lower) return true;
  for (int y = upper; y <= lower; ++y) fillRun(y, left, right, static_cast<std::uint8_t>(colour));
  touchCells(left, upper, right, lower);
  notePainted(lower);
  markDirty(upper, lower);
  return true;
}

void ScreenModel::printText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (cursor_.column > 1 && length > kColumns + 1 - cursor_.column) endLine();
  printRun(text);
}

void ScreenModel::printRun(std::string_view text) {
  for (char ch : text) {
    if (cursor_.column > kColumns) endLine();
    drawGlyph(cursor_, static_cast<std::uint8_t>(ch));
    ++cursor_.column;
  }
}

void ScreenModel::printLine(std::string_view text) {
  printText(text);
  endLine();
}

void ScreenModel::printNumber(std::int16_t n) {
  std::string text = n < 0 ? "-" : " ";
  text += std::to_string(n < 0 ? -static_cast<int>(n) : static_cast<int>(n));
  text += ' ';
  printText(text);
}

void ScreenModel::endLine() {
  cursor_.column = 1;
  if (cursor_.row >= bottom_) {
    scrollViewport();
    cursor_.row = bottom_;
  } else {
    ++cursor_.row;
  }
}

void ScreenModel::scrollViewport() {
  const int h = cellHeight_;
  const int firstPixel = (top_ - 1) * h;
  const int lastPixel = bottom_ * h - 1;
  // Each text row moves up onto the one above, which it does not overlap:
  // a copy, where a move of the whole viewport would, in the sanitized
  // builds, go byte by byte.
  const std::size_t textRowBytes = static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(h);
  for (int r = top_; r < bottom_; ++r) {
    std::memcpy(row((r - 1) * h), row(r * h), textRowBytes);
    std::memcpy(&cells_[static_cast<std::size_t>(r - 1) * kColumns], &cells_[static_cast<std::size_t>(r) * kColumns], kColumns);
  }
  std::memset(row(lastPixel + 1 - h), 0, textRowBytes);
  std::memset(&cells_[static_cast<std::size_t>(bottom_ - 1) * kColumns], 0, kColumns);
  ++scrolls_;
  markDirty(firstPixel, lastPixel);
}

void ScreenModel::drawGlyphAt(Cell cell, std::uint8_t byte) {
  if (cell.row < 1 || cell.row > rows_ || cell.column < 1 || cell.column > kColumns) return;
  drawGlyph(cell, byte);
}

void ScreenModel::placeCursor(Cell cell) {
  cell.row = std::clamp(cell.row, 1, rows_);
  cell.column = std::clamp(cell.column, 1, kColumns + 1);
  cursor_ = cell;
}

int ScreenModel::lastTextColumn(int r) const {
  for (int column = kColumns; column >= 1; --column) {
    const std::uint8_t b = cellByte(r, column);
    if (b != 0 && b != ' ' && b != 0xFF) return column;
  }
  return 0;
}

void ScreenModel::setMark(std::optional<Cell> cell) {
  if (cell == mark_) return;
  const auto rowChanged = [this](const std::optional<Cell>& c) {
    if (c && c->row >= 1 && c->row <= rows_) markDirty((c->row - 1) * cellHeight_, c->row * cellHeight_ - 1);
  };
  rowChanged(mark_);
  rowChanged(cell);
  mark_ = cell;
}

DirtySpan ScreenModel::takeDirty() {
  const DirtySpan span = dirty_;
  dirty_ = DirtySpan{};
  return span;
}

void ScreenModel::drawGlyph(Cell cell, std::uint8_t byte) {
  const std::uint8_t* glyph = glyphForCell(cellHeight_, byte);
  const int x0 = (cell.column - 1) * kCellWidth;
  const int y0 = (cell.row - 1) * cellHeight_;
  const std::uint64_t ink = std::uint64_t{static_cast<std::uint8_t>(colour_)} * 0x0101010101010101u;
  // The eight pixels of a glyph row are stored at once.
  static_assert(kCellWidth == 8, "a glyph row is one 64-bit store");
  for (int dy = 0; dy < cellHeight_; ++dy) {
    const std::uint64_t pixels = kGlyphRowMasks[glyph[dy]] & ink;
    std::memcpy(row(y0 + dy) + x0, &pixels, sizeof pixels);
  }
  cells_[static_cast<std::size_t>(cell.row - 1) * kColumns + cell.column - 1] = byte;
  notePainted(y0 + cellHeight_ - 1);
  markDirty(y0, y0 + cellHeight_ - 1);
}

// The fills are memset rather than std::fill: in the sanitized builds a
// fill stays a loop that checks every byte.
void ScreenModel::fillRun(int y, int left, int right, std::uint8_t colour) {
  std::memset(row(y) + left, colour, static_cast<std::size_t>(right - left + 1));
}

// Only the pixel rows above the lowest ever drawn since the last clear can
// hold anything but 0: a scroll moves pixels up, never down.
void ScreenModel::clearPixelsAndCells() {
  std::memset(pixels_.data(), 0, static_cast<std::size_t>(paintedHeight_) * kWidth);
  std::memset(cells_.data(), 0, cells_.size());
  paintedHeight_ = 0;
}

void ScreenModel::notePainted(int y) { paintedHeight_ = std::max(paintedHeight_, y + 1); }

void ScreenModel::markDirty(int top, int bottom) {
  if (dirty_.empty()) {
    dirty_ = DirtySpan{top, bottom};
  } else {
    dirty_.top = std::min(dirty_.top, top);
    dirty_.bottom = std::max(dirty_.bottom, bottom);
  }
}

void ScreenModel::touchCells(int x1, int y1, int x2, int y2) {
  for (int r = y1 / cellHeight_; r <= y2 / cellHeight_ && r < rows_; ++r) {
    for (int c = x1 / kCellWidth; c <= x2 / kCellWidth; ++c) cells_[static_cast<std::size_t>(r) * kColumns + c] = 0;
  }
}

}  // namespace quindora
