// The terminal's picture of the screen model: text cells, box outlines,
// filled areas and the mark, worked out from pixels and cell bytes.
#include "backends/terminal/cell_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

// Pixel position of a cell's top left corner on the 640x480 screen.
constexpr int xOf(int column) { return (column - 1) * 8; }
constexpr int yOf(int row) { return (row - 1) * 16; }

TEST(CellPicture, TextCellShowsItsCharacterInItsColour) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setColour(14));
  ASSERT_TRUE(screen.moveCursor(3, 5));
  screen.printRun(utf8ToCp860("é A"));

  EXPECT_EQ(deriveCell(screen, 3, 5, LineStyle::Unicode), (TermCell{U'é', 14, 0, false}));
  // A space has no ink: its foreground is what the window shows it as under the mark.
  EXPECT_EQ(deriveCell(screen, 3, 6, LineStyle::Unicode), (TermCell{U' ', 15, 0, false}));
  EXPECT_EQ(deriveCell(screen, 3, 7, LineStyle::Ascii), (TermCell{U'A', 14, 0, false}));
  EXPECT_EQ(deriveCell(screen, 3, 8, LineStyle::Unicode), TermCell{});
}

TEST(CellPicture, TextCellColoursComeFromItsPixels) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setColour(9));
  screen.drawGlyphAt(Cell{5, 10}, 'x');
  // A full block has no background pixels; its ink still shows.
  ASSERT_TRUE(screen.setColour(6));
  screen.drawGlyphAt(Cell{5, 11}, 219);

  EXPECT_EQ(deriveCell(screen, 5, 10, LineStyle::Unicode), (TermCell{U'x', 9, 0, false}));
  EXPECT_EQ(deriveCell(screen, 5, 11, LineStyle::Unicode), (TermCell{U'█', 6, 0, false}));
}

struct BoxCase {
  const char* name;
  int boxes[2][5];  // x1 y1 x2 y2 colour; colour -1: no second box
  int row, column;
  char32_t unicode;
  char32_t ascii;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class BoxOutlines : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOutlines, CellShowsTheJoinOfTheEdgesItsLinesCross) {
  const BoxCase& c = GetParam();
  ScreenModel screen;
  for (const auto& b : c.boxes) {
    if (b[4] >= 0) {
      ASSERT_TRUE(screen.drawBox(b[0], b[1], b[2], b[3], b[4]));
    }
  }
  EXPECT_EQ(deriveCell(screen, c.row, c.column, LineStyle::Unicode), (TermCell{c.unicode, 10, 0, false}));
  EXPECT_EQ(deriveCell(screen, c.row, c.column, LineStyle::Ascii).ch, c.ascii);
}

// The box (100,100)-(300,200) has its corners in cells (7,13), (7,38),
// (13,13) and (13,38), in the middle of each; a second box makes the joins.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOutlines,
    ::testing::Values(
        BoxCase{"TopLeft", {{100, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 7, 13, U'┌', U'+'},
        BoxCase{"TopRight", {{100, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 7, 38, U'┐', U'+'},
        BoxCase{"BottomLeft", {{100, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 13, 13, U'└', U'+'},
        BoxCase{"BottomRight", {{100, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 13, 38, U'┘', U'+'},
        BoxCase{"TopEdge", {{100, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 7, 20, U'─', U'-'},
        BoxCase{"LeftEdge", {{100, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 10, 13, U'│', U'|'},
        // A line on a cell's last pixel row stays in that cell.
        BoxCase{"EdgeOnLastPixelRow", {{100, 111, 300, 200, 10}, {0, 0, 0, 0, -1}}, 7, 20, U'─', U'-'},
        BoxCase{"CornerOnLastPixelRow", {{100, 111, 300, 200, 10}, {0, 0, 0, 0, -1}}, 7, 13, U'┌', U'+'},
        BoxCase{"EdgeOnFirstPixelColumn", {{96, 100, 300, 200, 10}, {0, 0, 0, 0, -1}}, 10, 13, U'│', U'|'},
        // The screen-wide outline and one inside it whose corner shares the
        // outline's cell, as the score panel draws them.
        BoxCase{"TeeRight", {{0, 378, 639, 454, 10}, {2, 426, 637, 452, 10}}, 27, 1, U'├', U'+'},
        BoxCase{"TeeLeft", {{0, 378, 639, 454, 10}, {2, 426, 637, 452, 10}}, 27, 80, U'┤', U'+'},
        BoxCase{"TwoBottomsOneCorner", {{0, 378, 639, 454, 10}, {2, 426, 637, 452, 10}}, 29, 1, U'└', U'+'},
        BoxCase{"TwoBottomsOneEdge", {{0, 378, 639, 454, 10}, {2, 426, 637, 452, 10}}, 29, 40, U'─', U'-'},
        // Two boxes side by side sharing the line x = 204.
        BoxCase{"TeeDown", {{100, 100, 204, 200, 10}, {204, 100, 300, 200, 10}}, 7, 26, U'┬', U'+'},
        BoxCase{"TeeUp", {{100, 100, 204, 200, 10}, {204, 100, 300, 200, 10}}, 13, 26, U'┴', U'+'},
        // A flat box is a line: across the left edge.
        BoxCase{"Cross", {{100, 100, 300, 200, 10}, {50, 150, 350, 150, 10}}, 10, 13, U'┼', U'+'},
        // Lines that cross no cell edge show by their direction.
        BoxCase{"ShortLineInsideACell", {{81, 84, 86, 84, 10}, {0, 0, 0, 0, -1}}, 6, 11, U'─', U'-'},
        BoxCase{"ShortUprightInsideACell", {{83, 82, 83, 92, 10}, {0, 0, 0, 0, -1}}, 6, 11, U'│', U'|'}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(CellPicture, TextBesideALineIsNotPartOfIt) {
  ScreenModel screen;
  // An underscore reaches both edges of its cell, on the line's pixel row.
  ASSERT_TRUE(screen.moveCursor(10, 12));
  screen.printRun("_");
  ASSERT_TRUE(screen.drawBox(xOf(13), yOf(5), xOf(13), yOf(15), 10));
  screen.drawGlyphAt(Cell{10, 14}, '_');

  EXPECT_EQ(deriveCell(screen, 10, 13, LineStyle::Unicode), (TermCell{U'│', 10, 0, false}));
  EXPECT_EQ(deriveCell(screen, 10, 12, LineStyle::Unicode).ch, U'_');
}

TEST(CellPicture, FilledAreaShowsAsBackgroundWhereItCoversMostOfACell) {
  ScreenModel screen;
  // Rows 11 and 12, the top 10 pixels of row 13; from the middle of column 11 to column 30.
  ASSERT_TRUE(screen.fillBox(84, 160, 239, 201, 4));

  const TermCell filled{U' ', 11, 4, false};
  EXPECT_EQ(deriveCell(screen, 11, 12, LineStyle::Unicode), filled);
  EXPECT_EQ(deriveCell(screen, 12, 30, LineStyle::Unicode), filled);
  EXPECT_EQ(deriveCell(screen, 13, 20, LineStyle::Unicode), filled);  // 10 of 16 pixel rows
  EXPECT_EQ(deriveCell(screen, 11, 11, LineStyle::Unicode), TermCell{});  // half of it
  EXPECT_EQ(deriveCell(screen, 11, 31, LineStyle::Unicode), TermCell{});
  EXPECT_EQ(deriveCell(screen, 14, 20, LineStyle::Unicode), TermCell{});
}

TEST(CellPicture, OutlineNextToAFilledBandKeepsItsLines) {
  ScreenModel screen;
  // As on the credits screen: a band, then a box whose top edge is in the
  // band's last row, then the box's side.
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  ASSERT_TRUE(screen.drawBox(0, 0, 639, 193, 2));
  ASSERT_TRUE(screen.fillBox(4, 2, 635, 18, 2));
  ASSERT_TRUE(screen.drawBox(4, 20, 635, 50, 2));

  EXPECT_EQ(deriveCell(screen, 2, 40, LineStyle::Unicode), (TermCell{U' ', 13, 2, false}));
  EXPECT_EQ(deriveCell(screen, 3, 40, LineStyle::Unicode), (TermCell{U'─', 2, 0, false}));
  EXPECT_EQ(deriveCell(screen, 3, 1, LineStyle::Unicode), (TermCell{U'├', 2, 0, false}));
  EXPECT_EQ(deriveCell(screen, 2, 1, LineStyle::Unicode), (TermCell{U'│', 2, 0, false}));
  EXPECT_EQ(deriveCell(screen, 1, 1, LineStyle::Unicode), (TermCell{U'┌', 2, 0, false}));
}

TEST(CellPicture, MarkIsThatCellInReverseVideo) {
  ScreenModel screen;
  ASSERT_TRUE(screen.moveCursor(4, 3));
  screen.printRun("? ab");
  screen.setMark(Cell{4, 6});
  const TermCell marked{U'b', 15, 0, true};
  EXPECT_EQ(deriveCell(screen, 4, 6, LineStyle::Unicode), marked);
  EXPECT_FALSE(deriveCell(screen, 4, 5, LineStyle::Unicode).reverse);

  screen.setMark(Cell{4, 7});
  EXPECT_EQ(deriveCell(screen, 4, 7, LineStyle::Unicode), (TermCell{U' ', 15, 0, true}));
  EXPECT_FALSE(deriveCell(screen, 4, 6, LineStyle::Unicode).reverse);
}

TEST(CellPicture, LowResolutionScreenHasTwentyFiveRowsOfEightPixelCells) {
  ScreenModel screen;
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  ASSERT_TRUE(screen.drawBox(0, 0, 639, 193, 2));
  ASSERT_TRUE(screen.moveCursor(24, 5));
  screen.printRun("Fim");
  ASSERT_TRUE(screen.moveCursor(25, 10));
  screen.printRun("25");

  std::array<TermCell, ScreenModel::kColumns> row24, row25;
  deriveRow(screen, 24, LineStyle::Unicode, row24);
  deriveRow(screen, 25, LineStyle::Unicode, row25);
  EXPECT_EQ(row24[0].ch, U'│');
  EXPECT_EQ(row24[4].ch, U'F');
  EXPECT_EQ(row24[79].ch, U'│');
  // The bottom edge is on pixel row 193, the second of row 25.
  EXPECT_EQ(row25[0].ch, U'└');
  EXPECT_EQ(row25[1].ch, U'─');
  EXPECT_EQ(row25[9].ch, U'2');
  EXPECT_EQ(row25[10].ch, U'5');
  EXPECT_EQ(row25[79].ch, U'┘');
}

TEST(RowsToDerive, RowsAChangeCoversAndTheOnesItComesNear) {
  struct Case {
    DirtySpan changed;
    std::vector<int> rows;  // of 30 rows of 16 pixels
  };
  const Case cases[] = {
      {DirtySpan{}, {}},
      {DirtySpan{68, 74}, {5}},
      {DirtySpan{64, 79}, {4, 5, 6}},  // a whole row: its neighbours read its edge pixels
      {DirtySpan{78, 78}, {5, 6}},     // two pixels above row 6
      {DirtySpan{77, 77}, {5}},        // three: out of its reach
      {DirtySpan{0, 3}, {1}},
      {DirtySpan{470, 479}, {30}},
      {DirtySpan{0, 479}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
  };
  for (const Case& c : cases) {
    const std::vector<bool> redo = rowsToDerive(c.changed, 16, 30);
    ASSERT_EQ(redo.size(), 31u);
    std::vector<int> rows;
    for (int r = 1; r <= 30; ++r) {
      if (redo[static_cast<std::size_t>(r)]) rows.push_back(r);
    }
    EXPECT_EQ(rows, c.rows) << "pixel rows " << c.changed.top << "-" << c.changed.bottom;
  }
}

TEST(BoxCharacter, LoneEdgeIsAStraightLineAndNoneIsBlank) {
  using namespace edges;
  EXPECT_EQ(boxCharacter(kLeft, LineStyle::Unicode), U'─');
  EXPECT_EQ(boxCharacter(kDown, LineStyle::Unicode), U'│');
  EXPECT_EQ(boxCharacter(kUp, LineStyle::Ascii), U'|');
  EXPECT_EQ(boxCharacter(0, LineStyle::Unicode), U' ');
}

}  // namespace
}  // namespace quindora
