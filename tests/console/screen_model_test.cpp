// Text drawing, wrapping, scrolling, limits and boxes of the screen model.
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/screen_text.h"

namespace quindora {
namespace {

bool cellBlank(const ScreenModel& screen, int row, int column) {
  for (int y = (row - 1) * screen.cellHeight(); y < row * screen.cellHeight(); ++y) {
    for (int x = (column - 1) * 8; x < column * 8; ++x) {
      if (screen.pixel(x, y) != 0) return false;
    }
  }
  return true;
}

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
  EXPECT_EQ(screen.rawCursor(), (Cell{1, 81}));
  // On the bottom row it reads as the bottom row itself.
  ASSERT_TRUE(screen.moveCursor(29, 1));
  screen.printText(std::string(80, 'y'));
  EXPECT_EQ(screen.cursorRow(), 29);
  EXPECT_EQ(screen.scrollCount(), 0u);
}

TEST(ScreenModelText, ATextThatDoesNotFitStartsOnTheNextRow) {
  ScreenModel screen;
  ASSERT_TRUE(screen.moveCursor(3, 75));
  screen.printText("0123456789");
  EXPECT_EQ(rowText(screen, 3), "");
  EXPECT_EQ(rowText(screen, 4), "0123456789");
  EXPECT_EQ(screen.rawCursor(), (Cell{4, 11}));
}

TEST(ScreenModelText, ALongTextFromColumnOneWrapsWithoutALineEndFirst) {
  ScreenModel screen;
  screen.printText(std::string(100, 'a'));
  EXPECT_EQ(rowText(screen, 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(screen, 2), std::string(20, 'a'));
}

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
  screen.printText(std::string(85, 'w'));
  EXPECT_EQ(screen.scrollCount(), 1u);
  EXPECT_EQ(rowText(screen, 1), std::string(80, 'w'));
  EXPECT_EQ(rowText(screen, 2), std::string(5, 'w'));
}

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
  EXPECT_TRUE(screen.moveCursor(25, 1));
  EXPECT_FALSE(screen.moveCursor(26, 1));
  EXPECT_TRUE(screen.setTextViewport(1, 25));
  EXPECT_FALSE(screen.setTextViewport(1, 26));
}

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
