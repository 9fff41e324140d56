// make_glyph_tables run as the build runs it, on fixture fonts and glyph
// files: it writes the tables, or fails naming what is missing and leaves
// no table behind.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "glyph_fixtures.h"

namespace quindora::test {
namespace {

// A glyph with the leftmost pixel of every row lit, and row `bar` full.
std::string drawnGlyph(const std::string& header, int height, int bar) {
  std::string text = header + "\n";
  // A full row is seven lit pixels and a dark one. With the leftmost pixel in the high bit it
  // becomes 0xfe in the table and the other rows 0x80, the values the first test looks for.
  for (int row = 0; row < height; ++row) text += (row == bar ? "#######.\n" : "#.......\n");
  return text;
}

// One header gives the code point and the other only the character, so both spellings are read.
// The bars sit on different rows (3 and 8), which tells the two glyphs apart in the output.
const std::string kPointers = drawnGlyph("8x8 U+25BA ►", 8, 3) + drawnGlyph("8x16 ►", 16, 8);

class MakeGlyphTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both fonts lack ►; PSF2 compressed for 8x8, PSF1 plain for 8x16.
    writeGzip(dir_.file("small.psf.gz"), makePsf2(8, codePageGlyphs(8, {U'\u25BA'})));
    writeFile(dir_.file("large.psf"), makePsf1(16, codePageGlyphs(16, {U'\u25BA'}), true));
  }

  // Runs the tool with `glyphs` as the glyph file; returns its exit status.
  int run(const std::string& glyphs) {
    // Both drawn.txt and errors.txt are overwritten by each run, so a test may call this
    // repeatedly and errors() speaks of the last run only.
    writeFile(dir_.file("drawn.txt"), glyphs);
    const std::string command = std::string("'") + QUINDORA_MAKE_GLYPH_TABLES + "'" +
                                " --output '" + output() + "' --glyphs '" + dir_.file("drawn.txt") +
                                "' --font '" + dir_.file("small.psf.gz") + "' --font '" +
                                dir_.file("large.psf") + "' 2> '" + dir_.file("errors.txt") + "'";
    const int status = std::system(command.c_str());
    // A tool that did not exit normally gives -1, which matches neither the 0 nor the 1 that the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string output() const { return dir_.file("tables.cpp"); }
  std::string errors() const { return readFile(dir_.file("errors.txt")); }

  ScratchDir dir_;
};

TEST_F(MakeGlyphTables, WritesBothTablesWhenTheGlyphFileFillsTheGaps) {
  ASSERT_EQ(run(kPointers), 0) << errors();
  const std::string tables = readFile(output());
  EXPECT_NE(tables.find("const std::uint8_t kGlyphs8x8[256][8] = {"), std::string::npos);
  EXPECT_NE(tables.find("const std::uint8_t kGlyphs8x16[256][16] = {"), std::string::npos);
  // The entries cover each source: the glyph file, the compressed font and the plain one. Those
  // that end in a line break also check that nothing follows, so a blank space names no source.
  for (const char* line : {
           "{0x80, 0x80, 0x80, 0xfe, 0x80, 0x80, 0x80, 0x80},  // 0x10 U+25BA ► from drawn.txt",
           "{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xfe, 0x80, 0x80, 0x80, 0x80, 0x80, "
           "0x80, 0x80},  // 0x10 U+25BA ► from drawn.txt",
           "{0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41},  // 0x41 U+0041 A from small.psf.gz",
           "// 0xA4 U+00F1 ñ from large.psf\n",
           "{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0x20 U+0020\n",
       }) {
    EXPECT_NE(tables.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(errors().empty()) << errors();
}

TEST_F(MakeGlyphTables, FailsNamingTheMissingGlyphAndLeavesNoTable) {
  // A table from an earlier run must go too, or a failed run would leave old glyphs for the build
  // to pick up.
  writeFile(output(), std::string("stale"));
  // Only the 8x8 gap is filled. Both fonts lack ►, so the 8x16 table is one byte short.
  EXPECT_EQ(run(drawnGlyph("8x8 ►", 8, 3)), 1);
  EXPECT_NE(errors().find("no 8x16 glyph for 1 byte(s) of code page 860"), std::string::npos) << errors();
  EXPECT_NE(errors().find("0x10 ► U+25BA - drawn.txt: none; large.psf: none"), std::string::npos)
      << errors();
  EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(MakeGlyphTables, FailsOnAFaultyGlyphFile) {
  // The second and third cases add one bad glyph to a file that is otherwise complete, so nothing
  // but that glyph can make the run fail.
  const struct {
    const char* what;
    std::string glyphs;
    const char* message;
  } cases[] = {
      {"row too long", "8x8 U+25BA\n#........\n", "drawn.txt:2: expected a pixel row of 8"},
      {"not in the code page", kPointers + drawnGlyph("8x8 U+25B6", 8, 0),
       "U+25B6 ▶ is not a visible character of code page 860"},
      {"a cell size never shown", kPointers + drawnGlyph("8x2 A", 2, 0), "has 8x2 glyphs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.glyphs), 1);
    EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
    EXPECT_FALSE(std::filesystem::exists(output()));
  }
}

TEST(MakeGlyphTablesUsage, RefusesIncompleteArguments) {
  const std::string command = std::string("'") + QUINDORA_MAKE_GLYPH_TABLES + "' --output x.cpp 2>/dev/null";
  const int status = std::system(command.c_str());
  // The exit status means something only after a normal exit. Bad usage gives 2, apart from the 1
  // of a run that failed on its input.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace quindora::test
