#include "console/screen_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "console/glyphs/glyph_tables.h"
#include "console/value_order.h"

namespace quindora {
namespace {

// A glyph row's eight pixels as they lie in memory from left to right, in
// one word: `colour` where a bit is set (the leftmost pixel is the top bit),
// 0 elsewhere. Each byte of `bits` times 0x01..01 keeps, under the mask, the
// bit of its pixel; adding 0x7F carries it to the byte's top bit.
constexpr std::uint64_t glyphRowPixels(std::uint8_t bits, std::uint64_t colour) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kPixelBits =
      std::endian::native == std::endian::little ? 0x0102040810204080u : 0x8040201008040201u;
  const std::uint64_t kept = (bits * kOnes) & kPixelBits;
  return (((kept + 0x7F * kOnes) >> 7) & kOnes) * colour;
}

static_assert(glyphRowPixels(0x80, 1) == (std::endian::native == std::endian::little ? 0x01u : 0x0100000000000000u));
static_assert(glyphRowPixels(0xFF, 15) == 0x0F0F0F0F0F0F0F0Fu);
static_assert(glyphRowPixels(0x00, 15) == 0);

// Every byte, for drawing one glyph from a byte that is a value.
constexpr auto kEveryByte = [] {
  std::array<std::uint8_t, 256> bytes{};
  for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  return bytes;
}();

// A glyph's pixel rows, eight to a word, as glyphRowPixels reads them: the
// row `dy` of the eight in `word`.
constexpr std::uint8_t glyphRowBits(std::uint64_t word, int dy) {
  return static_cast<std::uint8_t>(word >> (8 * (std::endian::native == std::endian::little ? dy : 7 - dy)));
}

}  // namespace

ScreenModel::ScreenModel()
    : pixels_(static_cast<std::size_t>(kWidth) * kMaxHeight, 0),
      cells_(static_cast<std::size_t>(kColumns) * kMaxRows, 0),
      cellColours_(static_cast<std::size_t>(kColumns) * kMaxRows, 0) {
  // Both cells' heights are whole bands.
  static_assert(8 % kBandHeight == 0 && 16 % kBandHeight == 0);
  static_assert(kMaxHeight % kBandHeight == 0);
  resetSlots();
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
      cellShift_ = 3;
      break;
    case Mode::Mode640x480:
      height_ = 480;
      rows_ = 30;
      cellHeight_ = 16;
      cellShift_ = 4;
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
  notePainted(upper, lower, left, right);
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
  notePainted(upper, lower, left, right);
  markDirty(upper, lower);
  return true;
}

void ScreenModel::printText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (cursor_.column > 1 && length > kColumns + 1 - cursor_.column) endLine();
  printRun(text);
}

void ScreenModel::printRun(std::string_view text) {
  // What fits of the row at a time, then the line ends.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    if (cursor_.column > kColumns) endLine();
    const int count = static_cast<int>(least(text.size() - i, static_cast<std::size_t>(kColumns + 1 - cursor_.column)));
    drawGlyphCells(cursor_.row, cursor_.column, bytes + i, count);
    cursor_.column += count;
    i += static_cast<std::size_t>(count);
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
  // Each text row's pixels stay where they are stored: the rows take the
  // slots of the rows below them, and the bottom row the top row's slot,
  // blanked. The cells move.
  const std::size_t first = static_cast<std::size_t>(top_ - 1), last = static_cast<std::size_t>(bottom_ - 1);
  const std::uint8_t topSlot = slots_[first];
  std::memmove(&slots_[first], &slots_[first + 1], last - first);
  slots_[last] = topSlot;
  std::memmove(&cells_[first * kColumns], &cells_[(first + 1) * kColumns], (last - first) * kColumns);
  std::memmove(&cellColours_[first * kColumns], &cellColours_[(first + 1) * kColumns], (last - first) * kColumns);
  std::memset(&cells_[last * kColumns], 0, kColumns);
  const int bandsPerRow = h / kBandHeight;
  for (int k = 0; k < bandsPerRow; ++k) blankBand(topSlot * bandsPerRow + k);
  ++scrolls_;
  markDirty(firstPixel, lastPixel);
}

void ScreenModel::drawGlyphAt(Cell cell, std::uint8_t byte) {
  if (cell.row < 1 || cell.row > rows_ || cell.column < 1 || cell.column > kColumns) return;
  drawGlyph(cell, byte);
}

void ScreenModel::drawGlyphRun(Cell cell, std::string_view bytes) {
  if (cell.row < 1 || cell.row > rows_ || cell.column > kColumns) return;
  int column = cell.column;
  std::size_t skip = 0;
  if (column < 1) {
    skip = static_cast<std::size_t>(1 - column);
    column = 1;
  }
  if (skip >= bytes.size()) return;
  const int count = static_cast<int>(least(bytes.size() - skip, static_cast<std::size_t>(kColumns + 1 - column)));
  drawGlyphCells(cell.row, column, reinterpret_cast<const std::uint8_t*>(bytes.data()) + skip, count);
}

void ScreenModel::placeCursor(Cell cell) {
  cell.row = within(cell.row, 1, rows_);
  cell.column = within(cell.column, 1, kColumns + 1);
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
  // Field by field, by value, as value_order.h's functions compare.
  if (cell.has_value() == mark_.has_value() && (!cell || (cell->row == mark_->row && cell->column == mark_->column))) return;
  if (mark_) markRowDirty(mark_->row);
  if (cell) markRowDirty(cell->row);
  mark_ = cell;
}

void ScreenModel::markRowDirty(int r) {
  if (r >= 1 && r <= rows_) markDirty((r - 1) * cellHeight_, r * cellHeight_ - 1);
}

DirtySpan ScreenModel::takeDirty() {
  const DirtySpan span = dirty_;
  dirty_ = DirtySpan{};
  return span;
}

void ScreenModel::drawGlyph(Cell cell, std::uint8_t byte) { drawGlyphCells(cell.row, cell.column, &kEveryByte[byte], 1); }

void ScreenModel::drawGlyphCells(int row, int column, const std::uint8_t* bytes, int count) {
  // Locals throughout: a store through a byte pointer may alias any member,
  // which would otherwise be read again (and, in the sanitized builds,
  // checked again) after every store.
  const int h = cellHeight_;
  const int y0 = (row - 1) * h;
  const auto colour = static_cast<std::uint64_t>(static_cast<std::uint8_t>(colour_));
  std::uint8_t* const topRow = this->row(y0);
  std::uint8_t* const cells = &cells_[static_cast<std::size_t>(row - 1) * kColumns];
  std::uint8_t* const colours = &cellColours_[static_cast<std::size_t>(row - 1) * kColumns];
  // The eight pixels of a glyph row are stored at once, and a glyph's rows
  // are read eight at once.
  static_assert(kCellWidth == 8, "a glyph row is one 64-bit store");
  for (int i = 0; i < count; ++i) {
    const int c = column - 1 + i;
    // A cell that shows the glyph already keeps its pixels (see cellColours_).
    if (cells[c] == bytes[i] && bytes[i] != 0 && colours[c] == colour) continue;
    const std::uint8_t* glyph = glyphForCell(h, bytes[i]);
    std::uint8_t* p = topRow + c * kCellWidth;
    for (int eight = 0; eight < h; eight += 8) {
      std::uint64_t word;
      std::memcpy(&word, glyph + eight, sizeof word);
      for (int dy = 0; dy < 8; ++dy, p += kWidth) {
        const std::uint64_t pixels = glyphRowPixels(glyphRowBits(word, dy), colour);
        // A cell's pixels start on a multiple of 8 from the vector's start,
        // which operator new aligns: one aligned store, checked once.
        std::memcpy(__builtin_assume_aligned(p, 8), &pixels, sizeof pixels);
      }
    }
    cells[c] = bytes[i];
    colours[c] = static_cast<std::uint8_t>(colour);
  }
  notePainted(y0, y0 + h - 1, (column - 1) * kCellWidth, (column - 1 + count) * kCellWidth - 1);
  markDirty(y0, y0 + h - 1);
}

// The fills are memset rather than std::fill: in the sanitized builds a
// fill stays a loop that checks every byte.
void ScreenModel::fillRun(int y, int left, int right, std::uint8_t colour) {
  std::memset(row(y) + left, colour, static_cast<std::size_t>(right - left + 1));
}

// Only the bands drawn since the last clear can hold anything but 0. With
// every pixel 0, the slots go back in order.
void ScreenModel::clearPixelsAndCells() {
  for (int band = 0; band < kBands; ++band) blankBand(band);
  std::memset(cells_.data(), 0, cells_.size());
  resetSlots();
}

void ScreenModel::resetSlots() {
  for (std::size_t r = 0; r < slots_.size(); ++r) slots_[r] = static_cast<std::uint8_t>(r);
}

// The stored bands of the pixel rows: a text row's rows are whole bands,
// stored together.
void ScreenModel::notePainted(int top, int bottom, int left, int right) {
  const auto first = static_cast<std::uint8_t>(left / kCellWidth);
  const auto last = static_cast<std::uint8_t>(right / kCellWidth + 1);
  const int shift = cellShift_, rowMask = cellHeight_ - 1, height = height_;
  for (int y = top - top % kBandHeight; y <= bottom; y += kBandHeight) {
    // storedRow(y), here where it is inlined.
    const int stored = y >= height ? y : slots_[static_cast<std::size_t>(y >> shift)] << shift | (y & rowMask);
    Ink& ink = ink_[static_cast<std::size_t>(stored / kBandHeight)];
    ink = ink.empty() ? Ink{first, last} : Ink{least(ink.left, first), most(ink.right, last)};
  }
}

void ScreenModel::blankBand(int band) {
  Ink& ink = ink_[static_cast<std::size_t>(band)];
  if (ink.empty()) return;
  std::uint8_t* const rows = &pixels_[static_cast<std::size_t>(band) * kBandHeight * kWidth];
  const std::size_t x = static_cast<std::size_t>(ink.left) * kCellWidth;
  const std::size_t bytes = static_cast<std::size_t>(ink.right - ink.left) * kCellWidth;
  if (bytes == static_cast<std::size_t>(kWidth)) {
    std::memset(rows, 0, bytes * kBandHeight);
  } else {
    for (int dy = 0; dy < kBandHeight; ++dy) std::memset(rows + dy * kWidth + x, 0, bytes);
  }
  ink = Ink{};
}

void ScreenModel::markDirty(int top, int bottom) {
  if (dirty_.empty()) {
    dirty_ = DirtySpan{top, bottom};
  } else {
    dirty_.top = least(dirty_.top, top);
    dirty_.bottom = most(dirty_.bottom, bottom);
  }
}

void ScreenModel::touchCells(int x1, int y1, int x2, int y2) {
  for (int r = y1 / cellHeight_; r <= y2 / cellHeight_ && r < rows_; ++r) {
    for (int c = x1 / kCellWidth; c <= x2 / kCellWidth; ++c) cells_[static_cast<std::size_t>(r) * kColumns + c] = 0;
  }
}

}  // namespace quindora
