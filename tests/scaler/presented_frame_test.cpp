// What a pixel backend repaints after a present: the screen's changed rows,
// the mark's old and new cell when it moves, everything when the screen's
// size changes; the picture rows to scale for them, merged.
#include "backends/scaler/presented_frame.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quindora {
namespace {

using Rows = std::pair<int, int>;

std::vector<Rows> rowsOf(const PresentedFrame::Change& change) {
  std::vector<Rows> rows;
  for (const DirtySpan& span : change.rows()) rows.emplace_back(span.top, span.bottom);
  return rows;
}

TEST(PresentedFrame, RepaintsWhatChangedAndWhereTheMarkWas) {
  ScreenModel screen;
  PresentedFrame frame;
  PresentedFrame::Change first = frame.take(screen, screen.takeDirty());
  EXPECT_TRUE(first.resized);
  EXPECT_EQ(frame.height(), 480);

  ASSERT_TRUE(screen.moveCursor(3, 1));
  screen.printText("abc");
  const DirtySpan printed = screen.takeDirty();
  PresentedFrame::Change text = frame.take(screen, printed);
  EXPECT_FALSE(text.resized);
  ASSERT_EQ(rowsOf(text).size(), 1u);
  EXPECT_EQ(rowsOf(text)[0], Rows(printed.top, printed.bottom));
  EXPECT_EQ(frame.image().pixels[static_cast<std::size_t>(printed.top) * 640 + 0],
            screen.pixel(0, printed.top));

  // The mark appears on row 5, then moves to row 2: both cells are redrawn.
  screen.setMark(Cell{5, 4});
  frame.take(screen, screen.takeDirty());
  EXPECT_EQ(frame.image().invert.y0, 4 * 16);
  screen.setMark(Cell{2, 1});
  const std::vector<Rows> moved = rowsOf(frame.take(screen, screen.takeDirty()));
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[1], Rows(64, 79));
  EXPECT_EQ(moved[2], Rows(16, 31));

  // A mark that stays where it is is not repainted; another mode is.
  EXPECT_EQ(rowsOf(frame.take(screen, screen.takeDirty())).size(), 1u);
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  EXPECT_TRUE(frame.take(screen, screen.takeDirty()).resized);
  EXPECT_EQ(frame.height(), 200);
}

TEST(PresentedFrame, PictureRowsAreMergedInOrder) {
  // Twice the size: source row y is picture rows 2y and 2y+1.
  const ScaleLayout layout(1280, 960, 640, 480);
  const DirtySpan spans[] = {{100, 109}, {10, 19}, {20, 24}, {DirtySpan{}}, {470, 500}};
  const auto rows = pictureRowsToPaint(layout, spans);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].first, 20);
  EXPECT_EQ(rows[0].last, 49);
  EXPECT_EQ(rows[1].first, 200);
  EXPECT_EQ(rows[1].last, 219);
  EXPECT_EQ(rows[2].first, 940);
  EXPECT_EQ(rows[2].last, 959);  // clipped to the source's last row
}

}  // namespace
}  // namespace quindora
