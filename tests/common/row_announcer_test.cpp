// The row announcer over a screen model: only rows that changed are said,
// in reading order, as UTF-8, and only at a cued wait.
#include "backends/common/row_announcer.h"

#include <gtest/gtest.h>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

void printAt(ScreenModel& screen, int row, int column, const std::string& utf8) {
  ASSERT_TRUE(screen.moveCursor(row, column));
  screen.printText(utf8ToCp860(utf8));
}

TEST(RowAnnouncer, SaysTheRowsThatChangedInReadingOrder) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 5, 3, "segunda");
  printAt(screen, 2, 10, "primeira   ");
  printAt(screen, 9, 1, "ação é reflexo");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "primeira\nsegunda\nação é reflexo");

  // Nothing changed: nothing to say. Then one row changes, another is
  // written again as it was, a third is blanked: only the first is said.
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "");
  printAt(screen, 5, 3, "SEGUNDA");
  printAt(screen, 2, 10, "primeira");
  printAt(screen, 9, 1, std::string(20, ' '));
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "SEGUNDA");
}

TEST(RowAnnouncer, AnotherModeIsAllNew) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 1, 1, "linha");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "linha");
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  printAt(screen, 1, 1, "linha");
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "linha");
}

// Once the text viewport has scrolled, the rows it moved up are not new:
// only what the scroll brought in, and a row changed besides, are said.
TEST(RowAnnouncer, AScrollSaysOnlyTheRowsItBroughtIn) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 28, 1, "fora da área");
  ASSERT_TRUE(screen.setTextViewport(1, 4));
  ASSERT_TRUE(screen.moveCursor(1, 1));
  for (const char* line : {"um", "dois", "três", "quatro"}) {
    screen.printText(utf8ToCp860(line));
    if (std::string(line) != "quatro") screen.endLine();
  }
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "um\ndois\ntrês\nquatro\nfora da área");

  screen.endLine();  // one scroll
  screen.printText(utf8ToCp860("cinco"));
  screen.endLine();  // and another
  screen.printText(utf8ToCp860("seis"));
  ASSERT_TRUE(screen.setTextViewport(1, 30));
  printAt(screen, 28, 1, "mudou       ");
  ASSERT_TRUE(screen.setTextViewport(1, 4));
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "cinco\nseis\nmudou");

  // More scrolls than the viewport has rows: all of it is new.
  ASSERT_TRUE(screen.moveCursor(4, 1));
  for (int i = 0; i < 5; ++i) screen.endLine();
  screen.printText(utf8ToCp860("sete"));
  announcer.see(screen);
  EXPECT_EQ(announcer.announce(), "sete");
}

TEST(RowAnnouncer, SpeaksOnlyAtTheFirstWaitAfterACue) {
  ScreenModel screen;
  RowAnnouncer announcer;
  printAt(screen, 1, 1, "antes");
  announcer.see(screen);
  EXPECT_EQ(announcer.atWait(), std::nullopt);  // not cued: typing, say

  announcer.cue();
  printAt(screen, 2, 1, "depois");
  announcer.see(screen);
  EXPECT_EQ(announcer.atWait(), "antes\ndepois");
  EXPECT_EQ(announcer.atWait(), std::nullopt);  // the cue is spent

  announcer.cue();
  EXPECT_EQ(announcer.atWait(), std::nullopt);  // cued, but nothing new
}

}  // namespace
}  // namespace quindora
