#include "backends/terminal/cell_picture.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/codepage/codepage860.h"
#include "console/glyphs/glyph_tables.h"

namespace quindora {
namespace {

enum class Kind : std::uint8_t { None, Line, Fill };

// The drawn pixels around one text row, each as part of a line or of a
// filled area. A pixel belongs to a filled area when it is one of a 2x2
// block of one colour: box outlines are one pixel wide. Pixels of text cells
// are never drawings. The row is kept with a pixel row above and below, the
// ones its edge crossings look at.
class RowDrawings {
 public:
  RowDrawings(const ScreenModel& screen, int row)
      : screen_(screen), h_(screen.cellHeight()), row_(row), y0_((row - 1) * h_),
        kinds_(static_cast<std::size_t>(h_ + 2) * ScreenModel::kWidth, Kind::None) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < ScreenModel::kColumns; ++c) {
        text_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = screen.cellByte(row - 1 + r, c + 1) != 0;
      }
    }
    for (int y = y0_ - 1; y <= y0_ + h_; ++y) {
      for (int x = 0; x < ScreenModel::kWidth; ++x) kinds_[index(x, y)] = classify(x, y);
    }
  }

  // For x in [-1, 640] and y in [y0 - 1, y0 + h]; None off the screen.
  Kind at(int x, int y) const {
    if (x < 0 || x >= ScreenModel::kWidth) return Kind::None;
    return kinds_[index(x, y)];
  }
  bool line(int x, int y) const { return at(x, y) == Kind::Line; }
  std::uint8_t colour(int x, int y) const { return screen_.pixel(x, y); }
  int top() const { return y0_; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y - y0_ + 1) * ScreenModel::kWidth + static_cast<std::size_t>(x);
  }

  bool drawn(int x, int y) const {
    if (x < 0 || x >= ScreenModel::kWidth || y < 0 || y >= screen_.height()) return false;
    if (screen_.pixel(x, y) == 0) return false;
    const int r = y / h_ - (row_ - 1) + 1;  // 0..2 for the rows kept
    return !text_[static_cast<std::size_t>(r)][static_cast<std::size_t>(x / kCellWidth)];
  }

  Kind classify(int x, int y) const {
    if (!drawn(x, y)) return Kind::None;
    const std::uint8_t c = screen_.pixel(x, y);
    const auto same = [&](int px, int py) { return drawn(px, py) && screen_.pixel(px, py) == c; };
    for (int bx = x - 1; bx <= x; ++bx) {
      for (int by = y - 1; by <= y; ++by) {
        if (same(bx, by) && same(bx + 1, by) && same(bx, by + 1) && same(bx + 1, by + 1)) return Kind::Fill;
      }
    }
    return Kind::Line;
  }

  const ScreenModel& screen_;
  int h_;
  int row_;
  int y0_;
  std::array<std::array<bool, ScreenModel::kColumns>, 3> text_{};
  std::vector<Kind> kinds_;
};

// The colour counted most often; -1 when none was counted.
int mostCommon(const std::array<int, 16>& counts) {
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most > 0 ? static_cast<int>(most - counts.begin()) : -1;
}

// Without ink of its own, a cell's foreground is the inverse of its
// background, which is what the window shows of it under the mark.
std::uint8_t inkOver(std::uint8_t bg) { return static_cast<std::uint8_t>(bg ^ 15); }

TermCell textCell(const ScreenModel& screen, int row, int column, std::uint8_t byte) {
  const int h = screen.cellHeight();
  const std::uint8_t* glyph = glyphForCell(h, byte);
  std::array<int, 16> ink{}, paper{};
  const int x0 = (column - 1) * kCellWidth;
  for (int dy = 0; dy < h; ++dy) {
    const std::uint8_t* p = screen.pixelRow((row - 1) * h + dy) + x0;
    for (int dx = 0; dx < kCellWidth; ++dx) {
      auto& counts = (glyph[dy] & (0x80 >> dx)) ? ink : paper;
      ++counts[p[dx] & 15];
    }
  }
  TermCell cell;
  cell.ch = cp860ToUnicode(byte);
  const int bg = mostCommon(paper);
  cell.bg = static_cast<std::uint8_t>(bg < 0 ? 0 : bg);
  const int fg = mostCommon(ink);
  cell.fg = fg < 0 ? inkOver(cell.bg) : static_cast<std::uint8_t>(fg);
  return cell;
}

TermCell drawingCell(const RowDrawings& d, int column, int h, LineStyle style) {
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = d.top();
  std::array<int, 16> fill{}, line{};
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + kCellWidth; ++x) {
      const Kind k = d.at(x, y);
      if (k == Kind::Fill) ++fill[d.colour(x, y) & 15];
      if (k == Kind::Line) ++line[d.colour(x, y) & 15];
    }
  }
  TermCell cell;
  const int filled = mostCommon(fill);
  if (filled >= 0 && 2 * fill[static_cast<std::size_t>(filled)] > kCellWidth * h) {
    cell.bg = static_cast<std::uint8_t>(filled);
    cell.fg = inkOver(cell.bg);
    return cell;
  }
  const int ink = mostCommon(line);
  if (ink < 0) return cell;

  // A line crosses an edge where it has a pixel on both sides of it.
  unsigned bits = 0;
  for (int y = y0; y < y0 + h; ++y) {
    if (d.line(x0 - 1, y) && d.line(x0, y)) bits |= edges::kLeft;
    if (d.line(x0 + kCellWidth - 1, y) && d.line(x0 + kCellWidth, y)) bits |= edges::kRight;
  }
  for (int x = x0; x < x0 + kCellWidth; ++x) {
    if (d.line(x, y0 - 1) && d.line(x, y0)) bits |= edges::kUp;
    if (d.line(x, y0 + h - 1) && d.line(x, y0 + h)) bits |= edges::kDown;
  }
  // A line that stays inside the cell shows by its direction.
  if (bits == 0) {
    bool across = false, down = false;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + kCellWidth; ++x) {
        if (!d.line(x, y)) continue;
        across = across || (x + 1 < x0 + kCellWidth && d.line(x + 1, y));
        down = down || (y + 1 < y0 + h && d.line(x, y + 1));
      }
    }
    if (across) bits = edges::kLeft | edges::kRight;
    else if (down) bits = edges::kUp | edges::kDown;
  }
  cell.ch = boxCharacter(bits, style);
  if (bits != 0) cell.fg = static_cast<std::uint8_t>(ink);
  return cell;
}

}  // namespace

char32_t boxCharacter(unsigned edgeBits, LineStyle style) {
  using namespace edges;
  const unsigned horizontal = edgeBits & (kLeft | kRight);
  const unsigned vertical = edgeBits & (kUp | kDown);
  if (edgeBits == 0) return U' ';
  if (vertical == 0) return style == LineStyle::Unicode ? U'─' : U'-';
  if (horizontal == 0) return style == LineStyle::Unicode ? U'│' : U'|';
  if (style == LineStyle::Ascii) return U'+';
  switch (edgeBits & 15) {
    case kRight | kDown: return U'┌';
    case kLeft | kDown: return U'┐';
    case kRight | kUp: return U'└';
    case kLeft | kUp: return U'┘';
    case kRight | kUp | kDown: return U'├';
    case kLeft | kUp | kDown: return U'┤';
    case kLeft | kRight | kDown: return U'┬';
    case kLeft | kRight | kUp: return U'┴';
    default: return U'┼';
  }
}

void deriveRow(const ScreenModel& screen, int row, LineStyle style, std::span<TermCell, ScreenModel::kColumns> out) {
  const std::optional<Cell> mark = screen.mark();
  // The drawings are worked out only for rows that have some.
  std::optional<RowDrawings> drawings;
  const int h = screen.cellHeight();
  for (int column = 1; column <= ScreenModel::kColumns; ++column) {
    TermCell& cell = out[static_cast<std::size_t>(column - 1)];
    const std::uint8_t byte = screen.cellByte(row, column);
    if (byte != 0) {
      cell = textCell(screen, row, column, byte);
    } else {
      bool lit = false;
      for (int y = (row - 1) * h; y < row * h && !lit; ++y) {
        const std::uint8_t* p = screen.pixelRow(y) + (column - 1) * kCellWidth;
        for (int dx = 0; dx < kCellWidth; ++dx) lit = lit || p[dx] != 0;
      }
      if (lit && !drawings) drawings.emplace(screen, row);
      cell = lit ? drawingCell(*drawings, column, h, style) : TermCell{};
    }
    cell.reverse = mark && mark->row == row && mark->column == column;
  }
}

std::vector<bool> rowsToDerive(DirtySpan changed, int cellHeight, int rows) {
  std::vector<bool> out(static_cast<std::size_t>(rows) + 1, false);
  if (changed.empty()) return out;
  const int first = std::max(changed.top - 2, 0) / cellHeight + 1;
  const int last = std::min(changed.bottom + 2, rows * cellHeight - 1) / cellHeight + 1;
  for (int r = first; r <= last; ++r) out[static_cast<std::size_t>(r)] = true;
  return out;
}

TermCell deriveCell(const ScreenModel& screen, int row, int column, LineStyle style) {
  std::array<TermCell, ScreenModel::kColumns> cells;
  deriveRow(screen, row, style, cells);
  return cells[static_cast<std::size_t>(column - 1)];
}

}  // namespace quindora
