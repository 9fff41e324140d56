// The presenter the window and the browser show their frame through: after
// any run of changes the output holds the pixels a whole repaint of the
// same screen gives, drawn only inside the rectangles it returns, and those
// only where something changed.
#include "backends/scaler/frame_presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quindora {
namespace {

PackedPalette testPalette() {
  PackedPalette palette{};
  for (int k = 0; k < 16; ++k) palette[static_cast<std::size_t>(k)] = 0xFF000000u | static_cast<std::uint32_t>(k) * 0x00111111u;
  return palette;
}

// An output of the presenter's pixels, as a device keeps them.
struct Output {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xDEADBEEFu);
  }
  PixelTarget target() { return PixelTarget{pixels.data(), width}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// The screen drawn whole by a presenter that never saw it before.
Output freshPicture(const ScreenModel& screen, int width, int height) {
  FramePresenter fresh;
  fresh.take(screen, DirtySpan{});
  fresh.fit(width, height);
  Output out;
  out.resize(width, height);
  fresh.paint(out.target(), testPalette());
  return out;
}

bool inside(const PixelRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

struct Step {
  std::string name;
  std::function<void(ScreenModel&)> change;
  int width;
  int height;
  bool whole;  // a whole repaint is expected
  bool nothing;  // nothing is expected to be drawn
};

TEST(FramePresenter, EachChangeRepaintsOnlyItsRowsAndMatchesAWholeRepaint) {
  const auto print = [](int row, const char* text) {
    return [=](ScreenModel& s) {
      ASSERT_TRUE(s.moveCursor(row, 1));
      s.printText(text);
    };
  };
  const auto nothing = [](ScreenModel&) {};
  const std::vector<Step> steps = {
      {"first present", print(1, "Quindora"), 1280, 960, true, false},
      {"text on row 3", print(3, "abc"), 1280, 960, false, false},
      {"the mark appears", [](ScreenModel& s) { s.setMark(Cell{5, 4}); }, 1280, 960, false, false},
      {"the mark moves up", [](ScreenModel& s) { s.setMark(Cell{2, 1}); }, 1280, 960, false, false},
      {"no change", nothing, 1280, 960, false, true},
      {"the output resized", nothing, 1000, 700, true, false},
      {"text at a blended size", print(7, "reflexo patelar"), 1000, 700, false, false},
      {"the viewport scrolls", [](ScreenModel& s) { s.scrollViewport(); }, 1000, 700, false, false},
      {"the mark hides", [](ScreenModel& s) { s.setMark(std::nullopt); }, 1000, 700, false, false},
      {"640x200", [](ScreenModel& s) { ASSERT_TRUE(s.setMode(Mode::Mode640x200)); }, 1000, 700, true, false},
      {"text in 640x200", print(4, "creditos"), 1000, 700, false, false},
      {"a box in 640x200", [](ScreenModel& s) { ASSERT_TRUE(s.fillBox(10, 40, 300, 90, 12)); }, 1000, 700, false,
       false},
  };
  ScreenModel screen;
  FramePresenter presenter;
  Output out;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(screen);
    presenter.take(screen, screen.takeDirty());
    // A new output size or screen height is a new layout.
    const bool resized = step.width != out.width || step.height != out.height;
    if (resized) out.resize(step.width, step.height);
    EXPECT_EQ(presenter.fit(step.width, step.height), resized || step.whole);
    const Output before = out;
    const FramePresenter::Painted painted = presenter.paint(out.target(), testPalette());
    EXPECT_EQ(painted.whole, step.whole);
    EXPECT_EQ(painted.rects().empty(), step.nothing);
    if (painted.whole) {
      ASSERT_EQ(painted.rects().size(), 1u);
      EXPECT_EQ(painted.rects()[0], (PixelRect{0, 0, step.width, step.height}));
    }
    const Output expected = freshPicture(screen, step.width, step.height);
    int outside = 0;
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        ASSERT_EQ(out.at(x, y), expected.at(x, y)) << "at " << x << "," << y;
        bool shown = false;
        for (const PixelRect& r : painted.rects()) shown = shown || inside(r, x, y);
        if (!shown && out.at(x, y) != before.at(x, y)) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "pixels drawn outside the rectangles to show";
    if (!painted.whole) {
      // Only picture rows, each rectangle the picture's width.
      const PixelRect& picture = presenter.layout().picture();
      for (const PixelRect& r : painted.rects()) {
        EXPECT_EQ(r.x, picture.x);
        EXPECT_EQ(r.w, picture.w);
        EXPECT_GE(r.y, picture.y);
        EXPECT_LE(r.y + r.h, picture.y + picture.h);
      }
    }
  }
}

TEST(FramePresenter, ChangesTakenWithoutAPaintAreAllPaintedByTheNext) {
  ScreenModel screen;
  FramePresenter presenter;
  Output out;
  out.resize(640, 480);
  presenter.take(screen, screen.takeDirty());
  presenter.fit(640, 480);
  presenter.paint(out.target(), testPalette());

  // Presents after which the device could not paint: a few, then more
  // than the presenter keeps apart.
  for (int row : {2, 12, 25}) {
    ASSERT_TRUE(screen.moveCursor(row, 1));
    screen.printText("x");
    presenter.take(screen, screen.takeDirty());
  }
  EXPECT_FALSE(presenter.paint(out.target(), testPalette()).whole);
  EXPECT_EQ(out.pixels, freshPicture(screen, 640, 480).pixels);
  for (int row : {2, 5, 9, 12, 16, 20, 25, 28}) {
    ASSERT_TRUE(screen.moveCursor(row, 1));
    screen.printText("x");
    presenter.take(screen, screen.takeDirty());
  }
  screen.setMark(Cell{20, 5});
  presenter.take(screen, screen.takeDirty());
  EXPECT_TRUE(presenter.paint(out.target(), testPalette()).whole);
  EXPECT_EQ(out.pixels, freshPicture(screen, 640, 480).pixels);
  EXPECT_TRUE(presenter.paint(out.target(), testPalette()).rects().empty());
}

TEST(FramePresenter, WholeRepaintsOnRequestAndAfterNothingToShow) {
  FramePresenter presenter;
  Output out;
  out.resize(800, 600);
  EXPECT_TRUE(presenter.fit(800, 600));
  // Nothing to show yet: nothing drawn, and the first frame is drawn whole.
  FramePresenter::Painted painted = presenter.paint(out.target(), testPalette());
  EXPECT_TRUE(painted.rects().empty());
  ScreenModel screen;
  screen.printText("abc");
  presenter.take(screen, screen.takeDirty());
  EXPECT_TRUE(presenter.paint(out.target(), testPalette()).whole);
  // A device that lost its pixels asks for all of them again.
  out.resize(800, 600);
  presenter.repaintAll();
  painted = presenter.paint(out.target(), testPalette());
  EXPECT_TRUE(painted.whole);
  EXPECT_EQ(out.pixels, freshPicture(screen, 800, 600).pixels);

  // An output with no pixels draws nothing and keeps what waits.
  EXPECT_TRUE(presenter.fit(0, 0));
  EXPECT_TRUE(presenter.paint(PixelTarget{}, testPalette()).rects().empty());
  EXPECT_TRUE(presenter.fit(800, 600));
  EXPECT_TRUE(presenter.paint(out.target(), testPalette()).whole);
}

}  // namespace
}  // namespace quindora
