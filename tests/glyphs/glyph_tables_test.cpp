// The generated glyph tables: coverage, distinctness and shapes that a wrong
// mapping, bit order or row order would break.

#include "console/glyphs/glyph_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

struct CellSize {
  const char* name;
  int height;
  const std::uint8_t* (*glyph)(std::uint8_t);
};

const CellSize kSizes[] = {{"8x8", 8, glyph8x8}, {"8x16", 16, glyph8x16}};

using Rows = std::vector<std::uint8_t>;

Rows rowsOf(const CellSize& size, int byte) {
  const std::uint8_t* glyph = size.glyph(static_cast<std::uint8_t>(byte));
  return Rows(glyph, glyph + size.height);
}

bool isBlankByte(int b) { return b == 0x00 || b == 0x20 || b == 0xFF; }

int firstLitRow(const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r] != 0) return static_cast<int>(r);
  }
  return -1;
}

int lastLitRow(const Rows& rows) {
  for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
    if (rows[r] != 0) return r;
  }
  return -1;
}

std::uint8_t litColumns(const Rows& rows) {
  std::uint8_t columns = 0;
  for (std::uint8_t row : rows) columns |= row;
  return columns;
}

int litPixels(const Rows& rows) {
  int count = 0;
  for (std::uint8_t row : rows) count += __builtin_popcount(row);
  return count;
}

TEST(GlyphTables, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    for (int b = 0; b < 256; ++b) {
      EXPECT_EQ(litPixels(rowsOf(size, b)) == 0, isBlankByte(b)) << "byte " << b;
    }
  }
}

TEST(GlyphTables, DifferentCharactersHaveDifferentGlyphs) {
  // No pair is exempt: where the fonts draw two characters alike (║ as │,
  // ▲ as ↑, the 8x8 Greek letters as box pieces) the generator takes them
  // from elsewhere or from the glyph file.
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    std::map<Rows, int> seen;
    for (int b = 0; b < 256; ++b) {
      if (isBlankByte(b)) continue;
      const auto [at, isNew] = seen.emplace(rowsOf(size, b), b);
      EXPECT_TRUE(isNew) << "bytes " << at->second << " and " << b << " look the same";
    }
  }
}

TEST(GlyphTables, BlockElementsTileExactly) {
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    const int half = size.height / 2;
    for (int r = 0; r < size.height; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(rowsOf(size, 0xDB)[r], 0xFF);                    // █
      EXPECT_EQ(rowsOf(size, 0xDC)[r], r >= half ? 0xFF : 0x00);  // ▄
      EXPECT_EQ(rowsOf(size, 0xDF)[r], r < half ? 0xFF : 0x00);   // ▀
      EXPECT_EQ(rowsOf(size, 0xDD)[r], 0xF0);                    // ▌
      EXPECT_EQ(rowsOf(size, 0xDE)[r], 0x0F);                    // ▐
    }
  }
}

TEST(GlyphTables, ShadesRepeatAcrossCellsAndDarkenInOrder) {
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    int previous = 0;
    for (int b : {0xB0, 0xB1, 0xB2}) {  // ░ ▒ ▓
      SCOPED_TRACE(b);
      const Rows rows = rowsOf(size, b);
      EXPECT_GT(litPixels(rows), previous);
      previous = litPixels(rows);
      // Rows and columns repeat every 4 pixels or less, a period that
      // divides the cell: cells stacked or side by side continue the pattern.
      for (int r = 0; r + 4 < size.height; ++r) EXPECT_EQ(rows[r], rows[r + 4]) << "row " << r;
      for (std::uint8_t row : rows) {
        EXPECT_EQ(row, static_cast<std::uint8_t>(row << 4 | row >> 4)) << "row " << int(row);
      }
    }
    EXPECT_GT(previous, size.height * 8 / 2);  // ▓ is mostly lit
    EXPECT_LT(previous, size.height * 8);
  }
}

TEST(GlyphTables, ShapesSitWhereTheCharacterPutsThem) {
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    const int h = size.height;

    const Rows underscore = rowsOf(size, '_');
    EXPECT_GE(firstLitRow(underscore), h * 3 / 4);
    EXPECT_EQ(underscore[0], 0);

    for (int narrow : {'l', '|', '!', 'i'}) {
      SCOPED_TRACE(narrow);
      const Rows rows = rowsOf(size, narrow);
      EXPECT_LE(__builtin_popcount(litColumns(rows)), 4);
      EXPECT_GE(lastLitRow(rows) - firstLitRow(rows), h / 2);
    }

    // ┌ reaches the right and bottom edges, not the left and top ones; a
    // mirrored bit order or flipped rows would show here.
    const Rows corner = rowsOf(size, 0xDA);
    EXPECT_EQ(corner[0], 0);
    EXPECT_NE(corner[h - 1], 0);
    EXPECT_TRUE(litColumns(corner) & 0x01);
    EXPECT_FALSE(litColumns(corner) & 0x80);
  }
}

TEST(GlyphTables, AccentedLettersAreTheBaseLetterWithAnAccentAbove) {
  // Rows that differ from the base letter are dark in it and above it.
  const struct {
    int accented, base;
  } cases[] = {
      {0x82, 'e'},  // é
      {0x83, 'a'},  // â
      {0x85, 'a'},  // à
      {0x88, 'e'},  // ê
      {0x93, 'o'},  // ô
      {0x94, 'o'},  // õ
      {0xA3, 'u'},  // ú
  };
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.accented);
      const Rows accented = rowsOf(size, c.accented);
      const Rows base = rowsOf(size, c.base);
      EXPECT_NE(accented, base);
      for (int r = 0; r < size.height; ++r) {
        if (accented[r] == base[r]) continue;
        EXPECT_EQ(base[r], 0) << "row " << r;
        EXPECT_LT(r, firstLitRow(base)) << "row " << r;
      }
    }
  }
}

TEST(GlyphTables, TildesFollowCodePage860) {
  // ã õ ñ share one tilde, above their letters. Code page 437 has ä ö at
  // 0x84 0x94, whose diaeresis would not match the tilde of ñ at 0xA4.
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    const auto accentRows = [&](int accented, int base) {
      const Rows rows = rowsOf(size, accented);
      return Rows(rows.begin(), rows.begin() + firstLitRow(rowsOf(size, base)));
    };
    const Rows tilde = accentRows(0xA4, 'n');
    EXPECT_GT(litPixels(tilde), 0);
    EXPECT_EQ(accentRows(0x84, 'a'), tilde);
    EXPECT_EQ(accentRows(0x94, 'o'), tilde);
  }
}

TEST(GlyphTables, LowBytesShowTheirSymbols) {
  const auto rowsLitInColumn = [](const Rows& rows, int column) {
    int count = 0;
    for (std::uint8_t row : rows) count += (row >> (7 - column)) & 1;
    return count;
  };
  for (const CellSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    // ◘ is a dark disc in a lit cell.
    const Rows inverse = rowsOf(size, 0x08);
    EXPECT_EQ(inverse.front(), 0xFF);
    EXPECT_EQ(inverse.back(), 0xFF);
    EXPECT_NE(inverse[size.height / 2], 0xFF);
    // ► is tall at the left and pointed at the right; ◄ the other way.
    const Rows right = rowsOf(size, 0x10);
    const Rows left = rowsOf(size, 0x11);
    EXPECT_GT(rowsLitInColumn(right, 0), rowsLitInColumn(right, 5));
    EXPECT_GT(rowsLitInColumn(left, 6), rowsLitInColumn(left, 1));
  }
}

}  // namespace
}  // namespace quindora
