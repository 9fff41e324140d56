// The screen as the program sees it: 16-colour pixels, the text cursor, the
// text colour and the scrolling text viewport. Knows no device; backends read
// its pixels and the rows that changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/glyphs/glyph_cell.h"

namespace quindora {

enum class Mode {
  Mode640x200,  // 25 rows of 8x8 cells
  Mode640x480,  // 30 rows of 8x16 cells
};

struct Cell {
  int row = 1;
  int column = 1;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Pixel rows [top, bottom] changed since the last takeDirty; empty when top > bottom.
struct DirtySpan {
  int top = 0;
  int bottom = -1;
  bool empty() const { return top > bottom; }
};

class ScreenModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kWidth = kColumns * kCellWidth;  // 640
  // The height of the taller mode, 640x480.
  static constexpr int kMaxHeight = 480;
  // The rows of the mode with more, 640x480.
  static constexpr int kMaxRows = 30;

  ScreenModel();

  Mode mode() const { return mode_; }
  int width() const { return kWidth; }
  int height() const { return height_; }
  int rows() const { return rows_; }
  int cellHeight() const { return cellHeight_; }
  std::uint8_t pixel(int x, int y) const { return pixelRow(y)[x]; }
  // The 640 pixels of row y (0..479: below the mode's rows, all 0). The
  // pointer reads row y until the screen next scrolls, clears or changes
  // mode, which move where text rows are stored. Always inlined, as
  // storedRow is (fuzz/README.md says why).
  [[gnu::always_inline]] const std::uint8_t* pixelRow(int y) const { return &pixels_[storedRow(y) * kWidth]; }

  int textColour() const { return colour_; }
  int viewportTop() const { return top_; }
  int viewportBottom() const { return bottom_; }
  // The cursor as stored: after a glyph in column 80 the column is 81.
  Cell rawCursor() const { return cursor_; }
  // The cursor as reported: column 81 reads as column 1 of the next row
  // (or of the bottom row when the cursor is on it).
  int cursorRow() const;
  int cursorColumn() const;

  // Operations with limits return false, changing nothing, when an argument is
  // outside them; the caller reports the error.
  [[nodiscard]] bool setMode(Mode mode);
  void clearScreen();
  [[nodiscard]] bool setColour(int colour);
  [[nodiscard]] bool moveCursor(int row, int column);
  [[nodiscard]] bool moveCursor(int column);
  [[nodiscard]] bool setTextViewport(int top, int bottom);
  [[nodiscard]] bool drawBox(int x1, int y1, int x2, int y2, int colour);
  [[nodiscard]] bool fillBox(int x1, int y1, int x2, int y2, int colour);

  void printText(std::string_view text);
  // As printText, but never ending the line first: prompts and echo.
  void printRun(std::string_view text);
  void printLine(std::string_view text);
  void printNumber(std::int16_t n);
  void endLine();

  // For the line editor: draw one glyph in the text colour at a cell without
  // moving the cursor; put the cursor anywhere on screen (column up to 81);
  // scroll the viewport up one row.
  void drawGlyphAt(Cell cell, std::uint8_t byte);
  // As drawGlyphAt for each byte in turn, from `cell` rightwards along its
  // row; the cells past column 80 are not drawn.
  void drawGlyphRun(Cell cell, std::string_view bytes);
  void placeCursor(Cell cell);
  void scrollViewport();
  // Times the viewport has scrolled since the model was made.
  std::uint64_t scrollCount() const { return scrolls_; }

  // The byte last drawn in a cell (0 when blanked since, or never drawn).
  std::uint8_t cellByte(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > kColumns) return 0;
    return cells_[static_cast<std::size_t>(row - 1) * kColumns + column - 1];
  }
  // The bytes of a row's cells (1..rows), kColumns of them, and after them
  // those of the rows below.
  const std::uint8_t* cellRowBytes(int row) const { return &cells_[static_cast<std::size_t>(row - 1) * kColumns]; }
  // The last column of a row holding a non-blank byte, 0 for none.
  int lastTextColumn(int row) const;

  // The line editor's mark: a cell that backends show inverted. It is not in
  // the pixels.
  std::optional<Cell> mark() const { return mark_; }
  // Moves the mark to `cell`, or hides it (nullopt). The rows it leaves and
  // enters become dirty; setting the mark it already has changes nothing.
  void setMark(std::optional<Cell> cell);

  DirtySpan takeDirty();
  bool dirty() const { return !dirty_.empty(); }

 private:
  void drawGlyph(Cell cell, std::uint8_t byte);
  // The glyphs of bytes[0, count) from cell (row, column) rightwards, all
  // on the screen.
  void drawGlyphCells(int row, int column, const std::uint8_t* bytes, int count);
  // Blanks every pixel and cell.
  void clearPixelsAndCells();
  // Pixels left..right of pixel rows top..bottom may now be other than 0.
  void notePainted(int top, int bottom, int left, int right);
  // Stored band `band` all 0.
  void blankBand(int band);
  // Text row r's pixels in slot r - 1.
  void resetSlots();
  // Where pixel row y is stored: the text rows' pixel rows lie in slots of
  // a text row each, in the order slots_ gives, so that a scroll moves
  // slots rather than pixels. The rows below the mode's lie as they are.
  [[gnu::always_inline]] std::size_t storedRow(int y) const {
    if (y >= height_) return static_cast<std::size_t>(y);
    return static_cast<std::size_t>(slots_[static_cast<std::size_t>(y >> cellShift_)] << cellShift_ | (y & (cellHeight_ - 1)));
  }
  // Pixels left..right of pixel row y in one colour.
  void fillRun(int y, int left, int right, std::uint8_t colour);
  void markDirty(int top, int bottom);
  // The pixel rows of text row `r`, when it is on the screen.
  void markRowDirty(int r);
  void touchCells(int x1, int y1, int x2, int y2);
  [[gnu::always_inline]] std::uint8_t* row(int y) { return &pixels_[storedRow(y) * kWidth]; }

  Mode mode_ = Mode::Mode640x480;
  int height_ = 480;
  int rows_ = 30;
  int cellHeight_ = 16;
  int cellShift_ = 4;  // cellHeight_ is 1 << cellShift_
  int colour_ = 15;
  int top_ = 1;
  int bottom_ = 29;
  Cell cursor_{};
  std::optional<Cell> mark_;
  std::uint64_t scrolls_ = 0;
  std::vector<std::uint8_t> pixels_;
  // The slot of each text row's pixel rows: text row r's are stored from
  // row slots_[r - 1] * cellHeight_. In order after a clear.
  std::array<std::uint8_t, kMaxRows> slots_{};
  std::vector<std::uint8_t> cells_;
  // The colour each cell's glyph was drawn in. A cell whose byte is not 0
  // shows that byte's glyph in that colour: whatever draws over a cell
  // otherwise (a box) sets its byte to 0, and a scroll moves both.
  std::vector<std::uint8_t> cellColours_;
  // The stored pixel rows in bands of kBandHeight, the height of the
  // smaller cell, and for each the cell columns [left, right) outside which
  // its pixels are all 0 (none when left == right). A clear or a scroll
  // blanks only those, which in most screens are few.
  static constexpr int kBandHeight = 8;
  static constexpr int kBands = kMaxHeight / kBandHeight;
  struct Ink {
    std::uint8_t left = 0;
    std::uint8_t right = 0;
    bool empty() const { return left >= right; }
  };
  std::array<Ink, kBands> ink_{};
  DirtySpan dirty_;
};

}  // namespace quindora
