// Text drawing, wrapping, scrolling, limits and boxes of the screen model.
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/row_text.h"

namespace quindora {
namespace {

// Text cells count from 1 and pixels from 0. In 640x480, where a cell is 16 pixels high, row 5 and
// column 80 cover y 64 to 79 and x 632 to 639. The test looks at pixels, not at cell bytes, so a
// cell holding a drawn space counts as blank.
bool cellBlank(const ScreenModel& screen, int row, int column) {
  for (int y = (row - 1) * screen.cellHeight(); y < row * screen.cellHeight(); ++y) {
    for (int x = (column - 1) * 8; x < column * 8; ++x) {
      if (screen.pixel(x, y) != 0) return false;
    }
  }
  return true;
}

// The 80th glyph leaves the cursor in column 81 of row 1 instead of moving it to row 2. The line
// end therefore moves it down once. A wrap made as soon as the row filled would put the cursor on
// row 3.
TEST(ScreenModelText, EightyCharactersThenALineEndAdvanceOneRow) {
  ScreenModel screen;
  screen.printLine(std::string(80, 'x'));
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(rowText(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(rowText(screen, 2), "");
}

TEST(ScreenModelText, ColumnEightyOneReadsAsTheNextRowChangingNothing) {
  ScreenModel screen;
  screen.printText(std::string(80, 'x'));
  EXPECT_EQ(screen.rawCursor(), (Cell{1, 81}));
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // This second look at the raw cursor comes after the two getters have run. It shows that they
  // translate column 81 for the caller without storing the result.
  EXPECT_EQ(screen.rawCursor(), (Cell{1, 81}));
  // On the bottom row it reads as the bottom row itself.
  ASSERT_TRUE(screen.moveCursor(29, 1));
  // Filling the bottom row leaves the wrap pending, so nothing scrolls until more text arrives.
  // That is why the scroll count is still 0 after 80 characters on row 29.
  screen.printText(std::string(80, 'y'));
  EXPECT_EQ(screen.cursorRow(), 29);
  EXPECT_EQ(screen.scrollCount(), 0u);
}

// Every pixel (of both modes' rows) and every cell byte.
struct Picture {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> cells;
  explicit Picture(const ScreenModel& screen) {
    // The loop runs to kMaxHeight in 640x200 too, so a draw that strays below that mode's 200 rows
    // makes two pictures differ.
    for (int y = 0; y < ScreenModel::kMaxHeight; ++y) {
      pixels.insert(pixels.end(), screen.pixelRow(y), screen.pixelRow(y) + ScreenModel::kWidth);
    }
    for (int row = 1; row <= screen.rows(); ++row) {
      cells.insert(cells.end(), screen.cellRowBytes(row), screen.cellRowBytes(row) + ScreenModel::kColumns);
    }
  }
  // Vectors compare by size as well as content. Pictures of the two modes are unequal even when
  // both screens are empty, since 30 rows give 2400 cell bytes and 25 rows give 2000.
  friend bool operator==(const Picture&, const Picture&) = default;
};

TEST(ScreenModelText, AGlyphRunDrawsAsEachGlyphAtItsCell) {
  for (const Mode mode : {Mode::Mode640x480, Mode::Mode640x200}) {
    std::string bytes;
    for (int b = 32; b < 256; ++b) bytes += static_cast<char>(b);
    // The cells probe the clipping. A run of 20 from column 70 has 11 glyphs on the screen, one of
    // 10 from column -3 has six, and column 81, row 0 and row 31 have none. Row 26 exists in
    // 640x480 but not in 640x200.
    const struct {
      Cell cell;
      std::size_t length;
      int colour;
    } runs[] = {{{1, 1}, 80, 15}, {{2, 70}, 20, 4}, {{3, 81}, 5, 9}, {{4, -3}, 10, 1},
                {{0, 5}, 5, 15},  {{26, 1}, 80, 2}, {{31, 1}, 3, 3},  {{5, 40}, 0, 15}};
    ScreenModel byRun, byCell;
    ASSERT_TRUE(byRun.setMode(mode));
    ASSERT_TRUE(byCell.setMode(mode));
    std::size_t from = 0;
    for (const auto& run : runs) {
      ASSERT_TRUE(byRun.setColour(run.colour));
      ASSERT_TRUE(byCell.setColour(run.colour));
      const std::string text = bytes.substr(from, run.length);
      // The wrap at 200 keeps each start inside the 224 bytes of the string. The sixth run starts
      // at 120 and takes 80, ending at 199, so substr never throws or returns less than the length
      // asked for.
      from = (from + run.length) % 200;
      byRun.drawGlyphRun(run.cell, text);
      for (std::size_t i = 0; i < text.size(); ++i) {
        byCell.drawGlyphAt(Cell{run.cell.row, run.cell.column + static_cast<int>(i)}, static_cast<std::uint8_t>(text[i]));
      }
      EXPECT_TRUE(Picture(byRun) == Picture(byCell)) << "row " << run.cell.row << " column " << run.cell.column;
      // Equal pictures are not enough, because a backend redraws by the dirty span. Taking both
      // spans after each run also means the next comparison covers that run alone.
      const DirtySpan a = byRun.takeDirty(), b = byCell.takeDirty();
      EXPECT_EQ(a.top, b.top);
      EXPECT_EQ(a.bottom, b.bottom);
    }
  }
}

// Ten characters from column 75 would reach column 84, so the whole text moves to row 4 and ends
// with the cursor in column 11. Row 3 must stay empty, which rules out splitting the text at the
// row end.
TEST(ScreenModelText, ATextThatDoesNotFitStartsOnTheNextRow) {
  ScreenModel screen;
  ASSERT_TRUE(screen.moveCursor(3, 75));
  screen.printText("0123456789");
  EXPECT_EQ(rowText(screen, 3), "");
  EXPECT_EQ(rowText(screen, 4), "0123456789");
  EXPECT_EQ(screen.rawCursor(), (Cell{4, 11}));
}

// A text longer than a row fits on no row, so moving it down first would gain nothing. It fills
// row 1 and the remaining 20 characters go on row 2.
TEST(ScreenModelText, ALongTextFromColumnOneWrapsWithoutALineEndFirst) {
  ScreenModel screen;
  screen.printText(std::string(100, 'a'));
  EXPECT_EQ(rowText(screen, 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(screen, 2), std::string(20, 'a'));
}

// This is the edge of the fitting rule: 71 + 10 - 1 is 80, the last column. A comparison off by
// one would send the text to row 6.
TEST(ScreenModelText, TextExactlyFillingTheRowIsNotMovedDown) {
  ScreenModel screen;
  ASSERT_TRUE(screen.moveCursor(5, 71));
  screen.printText("0123456789");  // columns 71 to 80
  EXPECT_EQ(rowText(screen, 5), std::string(70, ' ') + "0123456789");
}

TEST(ScreenModelText, ASpaceBlanksItsCell) {
  ScreenModel screen;
  screen.printText("W");
  ASSERT_FALSE(cellBlank(screen, 1, 1));
  ASSERT_TRUE(screen.moveCursor(1, 1));
  screen.printText(" ");
  EXPECT_TRUE(cellBlank(screen, 1, 1));
}

TEST(ScreenModelText, GlyphsTakeTheTextColourOnBlack) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setColour(12));
  screen.printText("M");
  // The loop alone would also pass on a cell where nothing was drawn. The flag demands at least
  // one pixel in colour 12.
  bool lit = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int p = screen.pixel(x, y);
      EXPECT_TRUE(p == 0 || p == 12);
      lit = lit || p == 12;
    }
  }
  EXPECT_TRUE(lit);
}

TEST(ScreenModelText, PrintNumberHasASignPlaceAndATrailingSpace) {
  // The brackets make the spaces on both sides of the number part of the comparison. The cases
  // include both ends of the 16-bit range, where -32768 has no positive counterpart of the same
  // type.
  const struct {
    std::int16_t n;
    std::string shown;
  } cases[] = {{5, " 5 "}, {0, " 0 "}, {-7, "-7 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) {
    ScreenModel screen;
    ASSERT_TRUE(screen.moveCursor(2, 10));
    screen.printText("[");
    screen.printNumber(c.n);
    screen.printText("]");
    EXPECT_EQ(rowText(screen, 2), std::string(9, ' ') + "[" + c.shown + "]") << c.n;
  }
}

TEST(ScreenModelScroll, TheViewportScrollsAndRowsOutsideItStay) {
  ScreenModel screen;
  ASSERT_TRUE(screen.moveCursor(1, 1));
  screen.printText("above");
  ASSERT_TRUE(screen.moveCursor(30, 1));
  screen.printText("status");
  ASSERT_TRUE(screen.setTextViewport(3, 5));
  EXPECT_EQ(screen.rawCursor(), (Cell{3, 1}));
  screen.printLine("one");
  screen.printLine("two");
  // With three rows, the text lands on row 5 and its line end needs a sixth. The scroll drops
  // "one", moves the other two lines up to rows 3 and 4, and leaves the cursor on the blank row 5.
  screen.printLine("three");  // its line end on the bottom row scrolls
  EXPECT_EQ(screen.scrollCount(), 1u);
  EXPECT_EQ(screen.rawCursor(), (Cell{5, 1}));
  EXPECT_EQ(rowText(screen, 1), "above");
  EXPECT_EQ(rowText(screen, 3), "two");
  EXPECT_EQ(rowText(screen, 4), "three");
  EXPECT_EQ(rowText(screen, 5), "");
  EXPECT_EQ(rowText(screen, 6), "");
  EXPECT_EQ(rowText(screen, 30), "status");
  for (int c = 1; c <= 80; ++c) EXPECT_TRUE(cellBlank(screen, 5, c));
}

TEST(ScreenModelScroll, WrappingOnTheBottomRowScrollsOnce) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setTextViewport(1, 2));
  ASSERT_TRUE(screen.moveCursor(2, 1));
  // The first 80 characters fill row 2. The 81st forces the scroll, and the last five go on the
  // row that this frees.
  screen.printText(std::string(85, 'w'));
  EXPECT_EQ(screen.scrollCount(), 1u);
  EXPECT_EQ(rowText(screen, 1), std::string(80, 'w'));
  EXPECT_EQ(rowText(screen, 2), std::string(5, 'w'));
}

// The screen copies and clears only where it has drawn; whatever it drew,
// a scroll leaves what moving every pixel row of the viewport up a text row
// leaves, and a clear or a mode change leaves every pixel 0.
TEST(ScreenModelScroll, ScrollsAndClearsAreThoseOfTheWholeScreen) {
  // The fixed seed repeats the same steps on every run with the same standard library, so the step
  // number in a failure message leads back to the failing operation.
  std::mt19937 random(860);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  ScreenModel screen;
  for (int step = 0; step < 4000; ++step) {
    const int rows = screen.rows();
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2: {
        ASSERT_TRUE(screen.setColour(pick(0, 15)));
        const std::string text(static_cast<std::size_t>(pick(1, 90)), static_cast<char>(pick(33, 255)));
        screen.drawGlyphRun(Cell{pick(1, rows), pick(1, 80)}, text);
        break;
      }
      case 3:
        ASSERT_TRUE(screen.fillBox(pick(-10, 650), pick(-10, 490), pick(-10, 650), pick(-10, 490), pick(1, 15)));
        break;
      case 4:
        ASSERT_TRUE(screen.drawBox(pick(-10, 650), pick(-10, 490), pick(-10, 650), pick(-10, 490), pick(1, 15)));
        break;
      case 5: {
        const int top = pick(1, rows);
        // The bottom is picked from the top downwards, so the range is never reversed and the call
        // must succeed.
        ASSERT_TRUE(screen.setTextViewport(top, pick(top, rows)));
        break;
      }
      case 6:
      case 7:
      case 8: {
        // The whole viewport moved up a text row, its bottom row blank.
        Picture expected(screen);
        const std::size_t rowBytes = static_cast<std::size_t>(ScreenModel::kWidth) * static_cast<std::size_t>(screen.cellHeight());
        // `top` is the zero-based first row and `bottom` is one past the last. For a viewport of
        // rows 3 to 5 they are 2 and 5: two rows move up from index 3 to index 2, and the row at
        // index 4 becomes zero. The ranges overlap, hence memmove.
        const std::size_t top = static_cast<std::size_t>(screen.viewportTop() - 1), bottom = static_cast<std::size_t>(screen.viewportBottom());
        std::memmove(&expected.pixels[top * rowBytes], &expected.pixels[(top + 1) * rowBytes], (bottom - top - 1) * rowBytes);
        std::memset(&expected.pixels[(bottom - 1) * rowBytes], 0, rowBytes);
        std::memmove(&expected.cells[top * 80], &expected.cells[(top + 1) * 80], (bottom - top - 1) * 80);
        std::memset(&expected.cells[(bottom - 1) * 80], 0, 80);
        screen.scrollViewport();
        ASSERT_TRUE(Picture(screen) == expected) << "step " << step;
        break;
      }
      case 9: {
        if (pick(0, 1) == 0) {
          screen.clearScreen();
        } else {
          ASSERT_TRUE(screen.setMode(pick(0, 1) == 0 ? Mode::Mode640x480 : Mode::Mode640x200));
        }
        // The picture spans both modes' pixel rows, so a change from 640x480 to 640x200 must also
        // have cleared what was drawn below pixel row 199.
        const Picture cleared(screen);
        for (const std::uint8_t p : cleared.pixels) ASSERT_EQ(p, 0) << "step " << step;
        for (const std::uint8_t c : cleared.cells) ASSERT_EQ(c, 0) << "step " << step;
        break;
      }
    }
  }
}

// A glyph drawn again where it already shows is not drawn again: whatever
// came between (another colour, a box over some of it, a scroll), the screen
// is as if it were. The second screen draws another glyph first, so that it
// always draws the glyph.
TEST(ScreenModelText, AGlyphDrawnWhereItShowsLeavesTheScreenAsDrawingIt) {
  std::mt19937 random(2);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (const Mode mode : {Mode::Mode640x480, Mode::Mode640x200}) {
    ScreenModel screen, drawn;
    ASSERT_TRUE(screen.setMode(mode));
    ASSERT_TRUE(drawn.setMode(mode));
    // The work is kept to a small area so that draws, boxes and scrolls often meet. Cells are
    // picked from rows 1 to 7, which reaches one row above and one row below the viewport.
    ASSERT_TRUE(screen.setTextViewport(2, 6));
    ASSERT_TRUE(drawn.setTextViewport(2, 6));
    for (int step = 0; step < 1500; ++step) {
      switch (pick(0, 5)) {
        case 0:
        case 1:
        case 2: {
          const int colour = pick(0, 3);
          ASSERT_TRUE(screen.setColour(colour));
          ASSERT_TRUE(drawn.setColour(colour));
          const Cell cell{pick(1, 7), pick(1, 6)};
          // The explicit length 4 keeps the zero byte in the string. A run repeats one byte: `a`
          // half of the time, `b` or zero a quarter each, so the same glyph often falls on a cell
          // that already shows it.
          const std::string bytes(static_cast<std::size_t>(pick(1, 3)), std::string("aab\0", 4)[static_cast<std::size_t>(pick(0, 3))]);
          screen.drawGlyphRun(cell, bytes);
          // None of the picked bytes is `#`, so the cells hold a different glyph when the real one
          // follows, and that draw cannot be skipped.
          drawn.drawGlyphRun(cell, std::string(bytes.size(), '#'));
          drawn.drawGlyphRun(cell, bytes);
          break;
        }
        case 3: {
          const int x = pick(0, 60), y = pick(0, 120), w = pick(0, 9), h = pick(0, 9), colour = pick(0, 5);
          ASSERT_TRUE(screen.fillBox(x, y, x + w, y + h, colour));
          ASSERT_TRUE(drawn.fillBox(x, y, x + w, y + h, colour));
          break;
        }
        case 4: {
          const int x = pick(0, 60), y = pick(0, 120), w = pick(0, 9), h = pick(0, 9);
          ASSERT_TRUE(screen.drawBox(x, y, x + w, y + h, 7));
          ASSERT_TRUE(drawn.drawBox(x, y, x + w, y + h, 7));
          break;
        }
        case 5:
          screen.scrollViewport();
          drawn.scrollViewport();
          break;
      }
      ASSERT_TRUE(Picture(screen) == Picture(drawn)) << "step " << step;
    }
  }
}

// A valid viewport and cursor are set first. The getters checked after the refused calls can then
// tell an untouched state from one that was clamped or reset.
TEST(ScreenModelLimits, OutOfRangeArgumentsAreRefusedAndChangeNothing) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setTextViewport(2, 20));
  ASSERT_TRUE(screen.moveCursor(5, 7));
  EXPECT_FALSE(screen.setColour(16));
  EXPECT_FALSE(screen.setColour(-1));
  EXPECT_FALSE(screen.moveCursor(1, 1));    // above the viewport
  EXPECT_FALSE(screen.moveCursor(21, 1));   // below it, not the last row
  EXPECT_FALSE(screen.moveCursor(31, 1));
  EXPECT_FALSE(screen.moveCursor(5, 0));
  EXPECT_FALSE(screen.moveCursor(5, 81));
  EXPECT_FALSE(screen.moveCursor(0));
  EXPECT_FALSE(screen.setTextViewport(0, 5));
  EXPECT_FALSE(screen.setTextViewport(6, 5));
  EXPECT_FALSE(screen.setTextViewport(1, 31));
  EXPECT_FALSE(screen.setMode(static_cast<Mode>(7)));
  EXPECT_FALSE(screen.drawBox(0, 0, 10, 10, 16));
  EXPECT_FALSE(screen.fillBox(0, 0, 10, 10, -1));
  EXPECT_EQ(screen.rawCursor(), (Cell{5, 7}));
  EXPECT_EQ(screen.textColour(), 15);
  EXPECT_EQ(screen.viewportTop(), 2);
  EXPECT_EQ(screen.viewportBottom(), 20);
  EXPECT_EQ(screen.mode(), Mode::Mode640x480);
  // The last row is always reachable, and so is the whole row range in 640x200.
  EXPECT_TRUE(screen.moveCursor(30, 80));
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  // Row 25 lies below this mode's default viewport, which ends at row 24, and is reachable as the
  // last row of the screen.
  EXPECT_TRUE(screen.moveCursor(25, 1));
  EXPECT_FALSE(screen.moveCursor(26, 1));
  EXPECT_TRUE(screen.setTextViewport(1, 25));
  EXPECT_FALSE(screen.setTextViewport(1, 26));
}

// The two operations differ in what survives. A mode change restores colour, viewport and cursor
// to their defaults. A clear keeps the viewport and sends the cursor to its first row, here row 4.
TEST(ScreenModelModes, SetModeResetsEverythingAndClearKeepsTheViewport) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setColour(3));
  screen.printText("abc");
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  EXPECT_EQ(screen.height(), 200);
  EXPECT_EQ(screen.rows(), 25);
  EXPECT_EQ(screen.cellHeight(), 8);
  EXPECT_EQ(screen.textColour(), 15);
  EXPECT_EQ(screen.viewportBottom(), 24);
  EXPECT_EQ(screen.rawCursor(), (Cell{1, 1}));
  EXPECT_TRUE(cellBlank(screen, 1, 1));

  ASSERT_TRUE(screen.setMode(Mode::Mode640x480));
  ASSERT_TRUE(screen.setTextViewport(4, 9));
  screen.printText("text");
  screen.clearScreen();
  EXPECT_EQ(screen.rawCursor(), (Cell{4, 1}));
  EXPECT_EQ(screen.viewportTop(), 4);
  EXPECT_EQ(screen.viewportBottom(), 9);
  EXPECT_TRUE(cellBlank(screen, 4, 1));
}

TEST(ScreenModelBoxes, CornersInAnyOrderAreIncludedAndClipped) {
  ScreenModel screen;
  ASSERT_TRUE(screen.drawBox(20, 30, 10, 5, 2));
  EXPECT_EQ(screen.pixel(10, 5), 2);
  EXPECT_EQ(screen.pixel(20, 30), 2);
  EXPECT_EQ(screen.pixel(15, 5), 2);
  EXPECT_EQ(screen.pixel(10, 17), 2);
  EXPECT_EQ(screen.pixel(15, 17), 0);  // an outline only
  EXPECT_EQ(screen.pixel(21, 30), 0);

  ASSERT_TRUE(screen.fillBox(630, 470, 700, 900, 9));
  EXPECT_EQ(screen.pixel(639, 479), 9);
  EXPECT_EQ(screen.pixel(629, 479), 0);
  ASSERT_TRUE(screen.fillBox(-50, -50, -1, -1, 9));  // wholly off screen: nothing
  EXPECT_EQ(screen.pixel(0, 0), 0);
  // A box outline whose edges lie off screen draws only the edges on it.
  ASSERT_TRUE(screen.drawBox(-5, 100, 700, 110, 4));
  // The left edge at x -5 and the right edge at x 700 are off the screen. The outline must not be
  // clipped to x 0 and 639, which would draw two vertical edges there, so y 105 stays 0 at both
  // sides.
  EXPECT_EQ(screen.pixel(0, 100), 4);
  EXPECT_EQ(screen.pixel(0, 105), 0);
  EXPECT_EQ(screen.pixel(639, 105), 0);
}

TEST(ScreenModelBoxes, BoxesLeaveTheCursorAndColourAlone) {
  ScreenModel screen;
  ASSERT_TRUE(screen.moveCursor(7, 9));
  ASSERT_TRUE(screen.setColour(4));
  ASSERT_TRUE(screen.fillBox(0, 0, 639, 479, 1));
  EXPECT_EQ(screen.rawCursor(), (Cell{7, 9}));
  EXPECT_EQ(screen.textColour(), 4);
}

TEST(ScreenModelDirty, OnlyChangedRowsAreReported) {
  ScreenModel screen;
  (void)screen.takeDirty();
  EXPECT_FALSE(screen.dirty());
  ASSERT_TRUE(screen.moveCursor(3, 1));
  screen.printText("x");
  const DirtySpan span = screen.takeDirty();
  // Row 3 of 16-pixel cells covers y 32 to 47, both ends included. The mark on row 10 gives 144 to
  // 159 in the same way.
  EXPECT_EQ(span.top, 32);
  EXPECT_EQ(span.bottom, 47);
  EXPECT_TRUE(screen.takeDirty().empty());
  screen.setMark(Cell{10, 4});
  const DirtySpan mark = screen.takeDirty();
  EXPECT_EQ(mark.top, 144);
  EXPECT_EQ(mark.bottom, 159);
}

}  // namespace
}  // namespace quindora
