// The PC's 16 colours on a terminal's 16 or 8, by meaning.
#include "backends/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace quindora {
namespace {

// ANSI: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
struct ColourCase {
  int pc;
  int ansi;
};

TEST(TerminalColours, EachPcColourHasTheTerminalColourOfItsMeaning) {
  const ColourCase cases[] = {
      {0, 0},  {1, 4},  {2, 2},  {3, 6},  {4, 1},  {5, 5},  {6, 3},  {7, 7},   // brown -> yellow, light grey -> white
      {8, 8},  {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15},  // dark grey -> bright black
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(ansiColour(c.pc), c.ansi) << "PC colour " << c.pc;
    EXPECT_EQ(foregroundInk(c.pc, 16), (TerminalInk{c.ansi, false})) << "PC colour " << c.pc;
    EXPECT_EQ(backgroundColour(c.pc, 256), c.ansi) << "PC colour " << c.pc;
  }
}

TEST(TerminalColours, WithEightColoursBrightForegroundsAreBold) {
  for (int pc = 0; pc < 16; ++pc) {
    const TerminalInk ink = foregroundInk(pc, 8);
    EXPECT_EQ(ink.colour, ansiColour(pc % 8)) << "PC colour " << pc;
    EXPECT_EQ(ink.bold, pc >= 8) << "PC colour " << pc;
    EXPECT_EQ(backgroundColour(pc, 8), ansiColour(pc % 8)) << "PC colour " << pc;
  }
}

}  // namespace
}  // namespace quindora
