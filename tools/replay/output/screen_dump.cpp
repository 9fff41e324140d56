/*
 * Recovers text from pixels by matching each cell's shape against the font's glyphs, so the dump
 * shows what was really drawn. One lookup table per cell height is built on first use and kept.
 * Each cell then adds one character to the text block and one to the colour block, and the two
 * blocks are joined behind the header at the end.
 */
#include "tools/replay/output/screen_dump.h"

#include <cstdio>
#include <unordered_map>

#include "console/codepage/codepage860.h"
#include "console/glyphs/glyph_cell.h"
#include "console/glyphs/glyph_tables.h"

namespace quindora {
namespace {

// A cell's lit pixels, one bit a pixel, rows of 8 bits.
using CellBits = std::string;

// Which byte draws a given cell picture: the lowest byte from 32 up, then
// the symbols of bytes 1 to 31, so that look-alikes read as the plain one.
class GlyphIndex {
 public:
  explicit GlyphIndex(int cellHeight) {
    auto add = [&](int byte) {
      const std::uint8_t* glyph = glyphForCell(cellHeight, static_cast<std::uint8_t>(byte));
      CellBits bits(reinterpret_cast<const char*>(glyph), static_cast<std::size_t>(cellHeight));
      // emplace keeps an entry that is already there, so the first byte added for a shape wins and
      // the order of the two loops decides between look-alikes.
      index_.emplace(std::move(bits), static_cast<std::uint8_t>(byte));
    };
    for (int byte = 32; byte <= 255; ++byte) add(byte);
    for (int byte = 1; byte < 32; ++byte) add(byte);
  }

  const std::uint8_t* find(const CellBits& bits) const {
    const auto it = index_.find(bits);
    return it == index_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<CellBits, std::uint8_t> index_;
};

}  // namespace

std::string dumpScreen(const ScreenModel& screen, int shotNumber, double clockSeconds) {
  // Built once: the glyph tables never change.
  static const GlyphIndex index8x8(8);
  static const GlyphIndex index8x16(16);
  // The keys are as long as the cell is high, so a lit cell of a height other than 8 or 16 would
  // match nothing.
  const GlyphIndex& index = screen.cellHeight() == 8 ? index8x8 : index8x16;
  const int rows = screen.rows();
  const int h = screen.cellHeight();
  std::string text;
  std::string colours;
  for (int row = 0; row < rows; ++row) {
    text += '|';
    colours += ':';
    for (int column = 0; column < ScreenModel::kColumns; ++column) {
      CellBits bits(static_cast<std::size_t>(h), '\0');
      int ink = -1;
      bool oneColour = true;
      for (int dy = 0; dy < h; ++dy) {
        const std::uint8_t* p = screen.pixelRow(row * h + dy) + column * kCellWidth;
        for (int dx = 0; dx < kCellWidth; ++dx) {
          if (p[dx] == 0) continue;
          // The leftmost pixel is the top bit: lit pixels at dx 0 and 7 give 0x81.
          bits[dy] = static_cast<char>(bits[dy] | (0x80 >> dx));
          if (ink < 0) ink = p[dx];
          else if (ink != p[dx]) oneColour = false;
        }
      }
      // Blank cells must leave here, because ink is still -1 and indexes the digits below.
      if (ink < 0) {
        text += ' ';
        colours += '.';
        continue;
      }
      // A cell with two inks, or with a shape no glyph has, such as a letter crossed by a box
      // line, becomes '#' in both blocks.
      const std::uint8_t* byte = oneColour ? index.find(bits) : nullptr;
      if (!byte) {
        text += '#';
        colours += '#';
        continue;
      }
      appendUtf8(text, cp860ToUnicode(*byte));
      // Needs a palette index below 16; colour 10 prints as 'a'.
      colours += "0123456789abcdef"[ink];
    }
    text += "|\n";
    colours += ":\n";
  }

  char header[160];
  std::snprintf(header, sizeof header, "--- shot %d mode 640x%d cursor %d,%d colour %d viewport %d-%d clock %.2f\n", shotNumber,
                screen.height(), screen.cursorRow(), screen.cursorColumn(), screen.textColour(), screen.viewportTop(),
                screen.viewportBottom(), clockSeconds);
  return header + text + colours;
}

}  // namespace quindora
