// The font and glyph file readers and the table builder of make_glyph_tables.

#include "console/glyphs/sources/glyph_sources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "glyph_fixtures.h"

namespace quindora::glyphgen {
namespace {

using test::FixtureGlyph;

// Throws GlyphError with a message containing every fragment.
void expectGlyphError(const std::function<void()>& action, const std::vector<std::string>& fragments) {
  // ADD_FAILURE records the failure and throws nothing, so the handler sees only what the action
  // threw. An exception of another type passes through and fails the calling test.
  try {
    action();
    ADD_FAILURE() << "no GlyphError";
  } catch (const GlyphError& e) {
    for (const std::string& fragment : fragments) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
          << "message \"" << e.what() << "\" lacks \"" << fragment << "\"";
    }
  }
}

// ---- PSF fonts ---------------------------------------------------------------

// Glyph 0 stands for two characters, glyph 1 repeats one of them (the first
// mapping wins) and carries a combining sequence, which must not map.
std::vector<FixtureGlyph> mappingFixture(int height) {
  Glyph first(height, 0x81);
  Glyph second(height, 0x3C);
  // A top row unlike the rest shows up a reader that turns the rows upside down or starts at the
  // wrong offset.
  second[0] = 0xFF;
  return {{first, {U'A', U'\u263A'}, {}}, {second, {U'A', U'é'}, {{U'e', U'\u0301'}}}};
}

void expectMappingFixture(const GlyphSource& font, int height) {
  EXPECT_EQ(font.height, height);
  // Three characters remain of the four mappings, as U+0041 occurs twice. The assertion also stops
  // here on a wrong count, before the lookups with at(), which throw on a missing key.
  ASSERT_EQ(font.glyphs.size(), 3u);
  // 0x81 comes from glyph 0; had the later mapping won, this would be glyph 1 with 0xFF on top.
  EXPECT_EQ(font.glyphs.at(U'A'), Glyph(height, 0x81));
  EXPECT_EQ(font.glyphs.at(U'\u263A'), Glyph(height, 0x81));
  EXPECT_EQ(font.glyphs.at(U'é').front(), 0xFF);
  EXPECT_EQ(font.glyphs.at(U'é').back(), 0x3C);
  EXPECT_FALSE(font.glyphs.count(U'e'));
  EXPECT_FALSE(font.glyphs.count(U'\u0301'));
}

TEST(PsfFont, ReadsPsf1WithUnicodeTable) {
  // The glyph count decides where the table starts: after 4 + 256 * 16 = 4100 bytes, or after 4 +
  // 512 * 16 = 8196. A reader that ignores the mode byte would look for it among the blank
  // bitmaps.
  for (bool glyphs512 : {false, true}) {
    SCOPED_TRACE(glyphs512 ? "512 glyphs" : "256 glyphs");
    expectMappingFixture(parsePsf(test::makePsf1(16, mappingFixture(16), glyphs512), "f"), 16);
  }
}

TEST(PsfFont, ReadsPsf2WithUtf8UnicodeTable) {
  expectMappingFixture(parsePsf(test::makePsf2(8, mappingFixture(8)), "f"), 8);
}

// The two files differ in format and height as well as in compression, so a mix-up between them
// would show.
TEST(PsfFont, ReadsGzipAndPlainFiles) {
  test::ScratchDir dir;
  test::writeGzip(dir.file("a.psf.gz"), test::makePsf1(8, mappingFixture(8)));
  test::writeFile(dir.file("b.psf"), test::makePsf2(16, mappingFixture(16)));

  const GlyphSource compressed = readPsfFile(dir.file("a.psf.gz"));
  // The source is named by the file name without its directory; the table builder puts this name
  // in its origins and messages.
  EXPECT_EQ(compressed.name, "a.psf.gz");
  expectMappingFixture(compressed, 8);
  expectMappingFixture(readPsfFile(dir.file("b.psf")), 16);
  expectGlyphError([&] { readPsfFile(dir.file("none.psf.gz")); }, {"none.psf.gz", "cannot open"});
}

TEST(PsfFont, RejectsBrokenFonts) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes psf1 = test::makePsf1(8, mappingFixture(8));
  const Bytes psf2 = test::makePsf2(8, mappingFixture(8));
  Bytes psf1NoTable = psf1;
  // Byte 2 is the PSF1 mode; clearing it drops the table flag while the table's bytes stay in the
  // file.
  psf1NoTable[2] = 0x00;
  Bytes psf2NoTable = psf2;
  // Byte 12 is the low byte of the PSF2 flags, after the magic, version and header size of four
  // bytes each.
  psf2NoTable[12] = 0x00;
  // Each cut lands in a different part of the font. The PSF1 bitmaps run from byte 4 to 2052, so
  // 100 bytes end among them; dropping the last byte spoils only the final table terminator; 20
  // bytes are short of the 32-byte PSF2 header.
  const struct {
    const char* what;
    Bytes data;
    const char* message;
  } cases[] = {
      {"not a font", {'h', 'e', 'l', 'l', 'o'}, "not a PSF font"},
      {"PSF1 without table", psf1NoTable, "no Unicode table"},
      {"PSF2 without table", psf2NoTable, "no Unicode table"},
      {"PSF1 glyphs cut", Bytes(psf1.begin(), psf1.begin() + 100), "ends inside its glyphs"},
      {"PSF1 table cut", Bytes(psf1.begin(), psf1.end() - 1), "Unicode table cut short"},
      {"PSF2 table cut", Bytes(psf2.begin(), psf2.end() - 1), "Unicode table cut short"},
      {"PSF2 header cut", Bytes(psf2.begin(), psf2.begin() + 20), "header cut short"},
      {"PSF2 9 wide", test::makePsf2(8, mappingFixture(8), 9), "9 pixels wide"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectGlyphError([&] { parsePsf(c.data, "font.psf"); }, {"font.psf", c.message});
  }
}

// ---- The glyph file ----------------------------------------------------------

TEST(GlyphFile, ReadsGlyphsOfBothSizes) {
  std::string file =
      "; comment\n"
      "\n"
      "8x8 U+25BA\n"
      "#.......\n"
      ".......#\n"
      "########\n"
      "........\n"
      "...##...\n"
      "........\n"
      "........\n"
      "#......#   \r\n"  // trailing blanks and CR do not count
      "  ; indented comment\n"
      "8x8 ◄\n";
  // Row r sets the bit 0x80 >> r, from 0x80 in row 0 to 0x01 in row 7, so both the bit order and
  // the row order are checked.
  for (int row = 0; row < 8; ++row) {  // one pixel walking right
    std::string line(8, '.');
    line[row] = '#';
    file += line + "\n";
  }
  // A header may give both code point and character, as long as they agree; the glyphs above use
  // one form each.
  file += "8x16 U+2261 ≡\n";
  for (int row = 0; row < 16; ++row) file += (row % 2 ? "........\n" : "#######.\n");

  // One file can hold both cell sizes; the result has a source for each, keyed by height.
  const auto sources = parseGlyphFile(file, "drawn.txt");
  ASSERT_EQ(sources.size(), 2u);
  const GlyphSource& small = sources.at(8);
  EXPECT_EQ(small.name, "drawn.txt");
  EXPECT_EQ(small.height, 8);
  // The leftmost pixel is the high bit: "#......." is 0x80 and "...##..." is 0x18. The last row,
  // 0x81, is the one with trailing blanks and a CR.
  EXPECT_EQ(small.glyphs.at(U'\u25BA'), (Glyph{0x80, 0x01, 0xFF, 0x00, 0x18, 0x00, 0x00, 0x81}));
  EXPECT_EQ(small.glyphs.at(U'\u25C4'), (Glyph{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}));
  const Glyph& bars = sources.at(16).glyphs.at(U'\u2261');
  ASSERT_EQ(bars.size(), 16u);
  EXPECT_EQ(bars[0], 0xFE);
  EXPECT_EQ(bars[1], 0x00);
}

TEST(GlyphFile, ReportsFaultsWithTheirLine) {
  // Eight good rows, so that in the cases using them the header is the only thing at fault.
  const std::string rows8 = "........\n........\n........\n........\n........\n........\n........\n#.......\n";
  const struct {
    const char* what;
    std::string text;
    const char* where;
    const char* message;
  } cases[] = {
      {"short row", "\n8x8 U+0041\n.......\n", "g.txt:3:", "pixel row of 8"},
      {"stray character", "8x8 U+0041\n...o....\n", "g.txt:2:", "pixel row of 8"},
      {"blank line in glyph", "8x8 U+0041\n........\n\n", "g.txt:3:", "pixel row of 8"},
      {"file ends in glyph", "8x8 U+0041\n........\n", "g.txt:1:", "1 of its 8 rows"},
      {"code point and character disagree", "8x8 U+0041 B\n" + rows8, "g.txt:1:", "U+0041 is not B"},
      {"bad code point", "8x8 U+XYZ\n" + rows8, "g.txt:1:", "bad code point"},
      {"two characters", "8x8 AB\n" + rows8, "g.txt:1:", "one character"},
      {"no character", "8x8\n" + rows8, "g.txt:1:", "names no character"},
      {"not a header", "hello\n", "g.txt:1:", "glyph header"},
      {"nine wide", "9x8 U+0041\n" + rows8, "g.txt:1:", "8 pixels wide"},
      {"same glyph twice", "8x8 U+0041\n" + rows8 + "8x8 A\n" + rows8, "g.txt:10:",
       "second 8x8 glyph for U+0041 (the first is on line 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectGlyphError([&] { parseGlyphFile(c.text, "g.txt"); }, {c.where, c.message});
  }
}

TEST(GlyphFile, DrawnGlyphsMustBeVisibleCodePageCharacters) {
  const Glyph any(8, 0xFF);
  // U+263A and U+2302 are accepted because the code page mapping gives pictures, not control
  // characters, for bytes such as 0x01.
  EXPECT_NO_THROW(requireCodePageCharacters({"g.txt", 8, {{U'A', any}, {U'\u263A', any}, {U'\u2302', any}}}));
  // Two ways to fail: U+00E4 and U+25B6 are not in the code page, the latter easily confused with
  // U+25BA, which is; the space and U+00A0 are in it but have nothing to draw.
  for (char32_t c : {U'ä', U' ', U'\u00A0', U'\u25B6'}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    expectGlyphError([&] { requireCodePageCharacters({"g.txt", 8, {{c, any}}}); },
                     {"g.txt", "not a visible character of code page 860"});
  }
}

// ---- Building a table --------------------------------------------------------

TEST(GlyphTableBuild, TakesEachByteFromTheFirstSourceThatHasIt) {
  GlyphSource drawn{"drawn", 8, {{U'\u263A', Glyph(8, 0xAA)}}};
  GlyphSource font = test::codePageSource("font", 8);
  font.glyphs[U' '] = Glyph(8, 0xFF);  // never used: space stays blank
  // The order of the list is the order of preference: both sources have U+263A, and the drawn one
  // wins by coming first.
  const GlyphTable table = buildGlyphTable(8, {drawn, font});

  EXPECT_EQ(table.glyphs[0x01], Glyph(8, 0xAA));
  EXPECT_EQ(table.origin[0x01], "drawn");
  EXPECT_EQ(table.glyphs[0x41], Glyph(8, 0x41));
  EXPECT_EQ(table.origin[0x41], "font");
  // These three bytes are blank by rule, so they have no origin and their lack of a glyph is not
  // an error.
  for (int b : {0x00, 0x20, 0xFF}) {
    EXPECT_EQ(table.glyphs[b], Glyph(8, 0x00)) << b;
    EXPECT_EQ(table.origin[b], "") << b;
  }
}

TEST(GlyphTableBuild, PassesOverBitmapsAFontGivesToTwoBytes) {
  // Like Uni2-VGA8: ║ folded onto │, ▲ onto ↑. A later font draws them apart.
  GlyphSource folding = test::codePageSource("folding", 8);
  // Both characters now have rows of 0xB3, and nothing tells which of the two the bitmap really
  // shows, so the font is passed over for both.
  folding.glyphs[U'║'] = folding.glyphs[U'│'];
  folding.glyphs[U'▲'] = folding.glyphs[U'↑'];
  GlyphSource fallback = test::codePageSource("fallback", 8);
  // Only the top row changes; the rows below still hold the byte value, so the fallback's own
  // glyphs stay distinct.
  for (auto& [c, glyph] : fallback.glyphs) glyph[0] = 0xFF;  // told apart from "folding"

  // A drawn ▲ settles the second fold: ↑ is then the only taker of its bitmap.
  const GlyphSource drawn{"drawn", 8, {{U'▲', Glyph(8, 0x55)}}};
  // A shared bitmap counts against a font only among bytes that still need a glyph. 0x1E is
  // already served by the drawn source, so 0x18 may keep the folded bitmap; 0xB3 and 0xBA both
  // still wait and go on to the fallback.
  const GlyphTable table = buildGlyphTable(8, {drawn, folding, fallback});
  EXPECT_EQ(table.origin[0xB3], "fallback");  // │
  EXPECT_EQ(table.origin[0xBA], "fallback");  // ║
  EXPECT_NE(table.glyphs[0xB3], table.glyphs[0xBA]);
  EXPECT_EQ(table.origin[0x18], "folding");  // ↑
  EXPECT_EQ(table.origin[0x1E], "drawn");    // ▲
}

TEST(GlyphTableBuild, NamesEveryByteLeftWithoutAGlyph) {
  // Four bytes fail in three ways: U+25BA is missing, U+2665 is blank, and U+2502 and U+2551 share
  // a bitmap, which costs both of them their glyph.
  GlyphSource font = test::codePageSource("font.psf", 16, {U'\u25BA'});
  font.glyphs[U'║'] = font.glyphs[U'│'];
  font.glyphs[U'♥'] = Glyph(16, 0x00);
  // An empty source still has its say in the message, which gives a reason for each source in the
  // order they were passed.
  const GlyphSource drawn{"drawn.txt", 16, {}};
  expectGlyphError([&] { buildGlyphTable(16, {font, drawn}); },
                   {"no 8x16 glyph for 4 byte(s)",
                    "0x03 ♥ U+2665 - font.psf: blank; drawn.txt: none",
                    "0x10 ► U+25BA - font.psf: none; drawn.txt: none",
                    "0xB3 │ U+2502 - font.psf: same bitmap as 0xBA ║ U+2551",
                    "0xBA ║ U+2551 - font.psf: same bitmap as 0xB3 │ U+2502"});
}

TEST(GlyphTableBuild, RejectsSourcesOfAnotherCellSize) {
  // The font covers the whole code page, so its cell height is the only ground for refusing it.
  expectGlyphError([] { buildGlyphTable(8, {test::codePageSource("big.psf", 16)}); },
                   {"big.psf has 8x16 cells, not 8x8"});
}

}  // namespace
}  // namespace quindora::glyphgen
