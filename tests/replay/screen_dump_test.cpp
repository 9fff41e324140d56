// The screen as the replay tool prints it: characters read back from the
// pixels, their colours, and cells that hold no character.
#include "tools/replay/output/screen_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

std::vector<std::string> linesOf(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ScreenDump, ReadsCharactersAndColoursBackFromThePixels) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setColour(12));
  screen.printText(utf8ToCp860("Aé ç█"));
  ASSERT_TRUE(screen.setColour(7));
  ASSERT_TRUE(screen.moveCursor(2, 79));
  screen.printText("xy");
  const std::vector<std::string> lines = linesOf(dumpScreen(screen, 3, 36000.0));
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[0], "--- shot 3 mode 640x480 cursor 3,1 colour 7 viewport 1-29 clock 36000.00");
  EXPECT_EQ(lines[1], "|Aé ç█" + std::string(75, ' ') + "|");
  EXPECT_EQ(lines[2], "|" + std::string(78, ' ') + "xy|");
  EXPECT_EQ(lines[31], ":cc.cc" + std::string(75, '.') + ":");
  EXPECT_EQ(lines[32], ":" + std::string(78, '.') + "77:");
}

TEST(ScreenDump, BoxLinesAndMixedColoursAreNoCharacter) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  ASSERT_TRUE(screen.drawBox(0, 0, 639, 199, 2));
  ASSERT_TRUE(screen.fillBox(8, 8, 15, 15, 4));  // exactly cell (2, 2): a full block
  ASSERT_TRUE(screen.fillBox(16, 8, 19, 15, 4));  // half of cell (2, 3)
  ASSERT_TRUE(screen.moveCursor(3, 2));
  screen.printText("a");
  ASSERT_TRUE(screen.fillBox(8, 16, 8, 16, 9));  // a dot of another colour in it
  const std::vector<std::string> lines = linesOf(dumpScreen(screen, 1, 0.0));
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0].substr(0, 25), "--- shot 1 mode 640x200 c");
  EXPECT_EQ(lines[1], "|" + std::string(80, '#') + "|");
  EXPECT_EQ(lines[2].substr(0, 9), "|#█▌ ");
  EXPECT_EQ(lines[27].substr(0, 5), ":#44.");
  EXPECT_EQ(lines[3].substr(0, 3), "|##");
}

}  // namespace
}  // namespace quindora
