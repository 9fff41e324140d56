// Build-time side of the glyph tables: reads the Linux console fonts (PSF1
// and PSF2, plain or gzip) and the hand-drawn glyph file, picks a glyph for
// every code page 860 byte and writes the tables as C++ source.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quindora::glyphgen {

// One row byte a pixel row, bit 7 the leftmost pixel.
using Glyph = std::vector<std::uint8_t>;

// Any fault in a font, the glyph file or the resulting tables.
class GlyphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The glyphs of one font or one cell size of the glyph file, by character.
// Cells are always 8 pixels wide.
struct GlyphSource {
  std::string name;  // for messages and the generated comments
  int height = 0;
  std::map<char32_t, Glyph> glyphs;
};

// A PSF1 or PSF2 font with a Unicode table. Character sequences in the table
// are skipped: a cell shows one character.
GlyphSource parsePsf(std::span<const std::uint8_t> data, std::string name);

// Reads a font file, gzip-compressed or not.
GlyphSource readPsfFile(const std::string& path);

// The glyph file, one source per cell height found in it. Each glyph is a
// header line "8x16 U+25BA" (or "8x16 ►", or both), then one line of '#'
// and '.' per pixel row. Lines starting with ';' are comments.
std::map<int, GlyphSource> parseGlyphFile(std::string_view text, const std::string& name);

// Throws unless every glyph of `drawn` is for a visible character of code
// page 860: anything else would never be shown.
void requireCodePageCharacters(const GlyphSource& drawn);

struct GlyphTable {
  int height = 0;
  std::array<Glyph, 256> glyphs;     // all `height` rows long
  std::array<std::string, 256> origin;  // source name; empty for blanks
};

// Finds every byte's glyph through its Unicode character, taking the first
// source in `sources` that has it. Bytes 0, 0x20 and 0xFF are blank. A source
// is passed over for a character if its glyph is blank, or if it would give
// the same bitmap to another byte still looking for one: console fonts fold
// characters they lack onto look-alikes (the Uni2 fonts draw ║ as │), and a
// later source may draw them apart. Throws, naming every byte left without
// a glyph and why.
GlyphTable buildGlyphTable(int height, const std::vector<GlyphSource>& sources);

// C++ source defining glyph8x8() and glyph8x16() over the two tables.
std::string glyphTablesSource(const GlyphTable& cells8x8, const GlyphTable& cells8x16);

}  // namespace quindora::glyphgen
