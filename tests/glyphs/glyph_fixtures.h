// Test fixtures for the glyph tools: small PSF1/PSF2 fonts built in memory,
// files in a scratch directory, and a font covering code page 860.
#pragma once

#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/codepage/codepage860.h"
#include "console/glyphs/sources/glyph_sources.h"

namespace quindora::test {

using glyphgen::Glyph;

// One byte per pixel row, top row first. The font writers below need exactly as many rows as the
// height they are given.
struct FixtureGlyph {
  Glyph rows;
  std::vector<char32_t> characters;
  std::vector<std::vector<char32_t>> sequences;  // combining sequences
};

// Low byte first, so 0xFFFE goes out as FE FF. Only the low 16 bits are written, which limits PSF1
// fixtures to characters up to U+FFFF.
inline void putU16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back((value >> shift) & 0xFF);
}

// Glyphs beyond `glyphs` up to 256 (or 512) are blank and unmapped.
inline std::vector<std::uint8_t> makePsf1(int height, const std::vector<FixtureGlyph>& glyphs,
                                          bool glyphs512 = false) {
  const std::size_t count = glyphs512 ? 512 : 256;
  // In the third byte, 0x02 announces the Unicode table and 0x01 doubles the count to 512 glyphs.
  std::vector<std::uint8_t> out = {0x36, 0x04, static_cast<std::uint8_t>(glyphs512 ? 0x03 : 0x02),
                                   static_cast<std::uint8_t>(height)};
  for (std::size_t i = 0; i < count; ++i) {
    for (int row = 0; row < height; ++row) out.push_back(i < glyphs.size() ? glyphs[i].rows[row] : 0);
  }
  // Table entries have no index and belong to glyphs by position, so an unmapped glyph still needs
  // its 0xFFFF terminator.
  for (std::size_t i = 0; i < count; ++i) {
    if (i < glyphs.size()) {
      for (char32_t c : glyphs[i].characters) putU16(out, c);
      for (const auto& sequence : glyphs[i].sequences) {
        // 0xFFFE opens a combining sequence, which runs to the next 0xFFFE or to the closing
        // 0xFFFF. Single characters must therefore come before the sequences.
        putU16(out, 0xFFFE);
        for (char32_t c : sequence) putU16(out, c);
      }
    }
    putU16(out, 0xFFFF);
  }
  return out;
}

// The width goes into the header alone; the rows stay one byte each. A width other than 8 thus
// gives a font whose header contradicts its bitmaps, which is enough to test its rejection.
inline std::vector<std::uint8_t> makePsf2(int height, const std::vector<FixtureGlyph>& glyphs,
                                          std::uint32_t width = 8) {
  std::vector<std::uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  putU32(out, 0);   // version
  putU32(out, 32);  // header size
  putU32(out, 1);   // has a Unicode table
  putU32(out, glyphs.size());
  // Written twice: first the bytes per glyph, then the height in pixels. They are equal because a
  // row 8 pixels wide takes one byte.
  putU32(out, height);
  putU32(out, height);
  putU32(out, width);
  for (const FixtureGlyph& glyph : glyphs) out.insert(out.end(), glyph.rows.begin(), glyph.rows.end());
  auto putUtf8 = [&out](char32_t c) {
    std::string text;
    appendUtf8(text, c);
    out.insert(out.end(), text.begin(), text.end());
  };
  for (const FixtureGlyph& glyph : glyphs) {
    for (char32_t c : glyph.characters) putUtf8(c);
    for (const auto& sequence : glyph.sequences) {
      // 0xFE and 0xFF do not occur in UTF-8, so they can mark a sequence and the end of an entry
      // without being taken for text.
      out.push_back(0xFE);
      for (char32_t c : sequence) putUtf8(c);
    }
    out.push_back(0xFF);
  }
  return out;
}

// One glyph per visible byte of code page 860, every row holding the byte
// value: distinct and never blank.
inline std::vector<FixtureGlyph> codePageGlyphs(int height, const std::set<char32_t>& leaveOut = {}) {
  std::vector<FixtureGlyph> glyphs;
  // Leaves out 0x00 and 0xFF, and the space below, which makes at most 253 glyphs: few enough for
  // a 256-glyph PSF1 font.
  for (int b = 1; b < 0xFF; ++b) {
    const char32_t c = cp860ToUnicode(static_cast<std::uint8_t>(b));
    if (b == 0x20 || leaveOut.count(c)) continue;
    glyphs.push_back({Glyph(height, static_cast<std::uint8_t>(b)), {c}, {}});
  }
  return glyphs;
}

// The same glyphs as a source already read, so that table tests need no font file. A character in
// leaveOut is absent from the map, not blank.
inline glyphgen::GlyphSource codePageSource(const std::string& name, int height,
                                            const std::set<char32_t>& leaveOut = {}) {
  glyphgen::GlyphSource source{name, height, {}};
  for (const FixtureGlyph& glyph : codePageGlyphs(height, leaveOut)) {
    source.glyphs.emplace(glyph.characters[0], glyph.rows);
  }
  return source;
}

// A scratch directory, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quindora-glyphs-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and the
    // path is taken from it afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it left a destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the directory while the other object still used it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  // Built from a range, not a C string, so zero bytes in the font data are kept.
  writeFile(path, std::string(data.begin(), data.end()));
}

inline void writeGzip(const std::string& path, const std::vector<std::uint8_t>& data) {
  gzFile file = gzopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("gzopen failed");
  gzwrite(file, data.data(), static_cast<unsigned>(data.size()));
  gzclose(file);
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quindora::test
