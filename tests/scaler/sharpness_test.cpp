// The scaler on the tutor's own picture: frame 01 as the replay tool shows
// it for the keys x{Enter}1{Enter}, scaled to the sizes laptops and
// desktops give it, must stay sharp (tests/support/picture_sharpness.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <vector>

#include "console/palette.h"
#include "backends/scaler/scaler.h"
#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tests/support/picture_sharpness.h"
#include "tests/support/scripted_console.h"
#include "console/row_text.h"
#include "tutor/tutor.h"

namespace quindora {
namespace {

using test::RgbValue;

RgbValue rgb(std::uint32_t packed) {
  return RgbValue{static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                  static_cast<int>(packed & 0xFF)};
}

PackedPalette packedPalette() {
  PackedPalette p{};
  for (int k = 0; k < 16; ++k) {
    const Rgb c = paletteColour(k);
    p[static_cast<std::size_t>(k)] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  return p;
}

TEST(Sharpness, FrameOneStaysSharpAtEveryLaptopSize) {
  test::ScriptedConsole rig("x{Enter}1{Enter}");
  rig.run([&](Console& console) -> Task<void> { co_await runTutor(console, builtInCourse()); });
  const ScreenModel& screen = rig.console.screen();
  ASSERT_EQ(rowText(screen, 2).rfind("01- ", 0), 0u) << rowText(screen, 2);
  ASSERT_EQ(screen.height(), 480);

  const PackedPalette palette = packedPalette();
  // The screen's rows one after another, as the window's frame holds them.
  std::vector<std::uint8_t> frame;
  for (int y = 0; y < screen.height(); ++y) frame.insert(frame.end(), screen.pixelRow(y), screen.pixelRow(y) + screen.width());
  const IndexedImage image{frame.data(), screen.width(), {}};
  // 1366x768 first: the size a school laptop shows in full screen.
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1280, 800}, std::pair{1600, 900},
                             std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1200, 900}}) {
    const ScaleLayout layout(w, h, 640, 480);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    drawWholeOutput(layout, image, palette, PixelTarget{out.data(), w});
    const PixelRect& pic = layout.picture();
    const test::Sharpness s = test::measureSharpness(
        640, 480, pic.w, pic.h,
        [&](int i, int j) { return std::optional(rgb(palette[screen.pixel(i, j)])); },
        [&](int x, int y) { return std::optional(rgb(out[static_cast<std::size_t>(pic.y + y) * w + pic.x + x])); });
    std::cout << std::fixed << std::setprecision(2) << "frame 01 at " << pic.w << "x" << pic.h << ": "
              << 100 * s.exactShare() << " % exact, " << 100 * s.nearShare() << " % within 64\n";
    EXPECT_GE(s.exactShare(), test::kSharpExactShare) << pic.w << "x" << pic.h;
    EXPECT_GE(s.nearShare(), test::kSharpNearShare) << pic.w << "x" << pic.h;
  }
}

}  // namespace
}  // namespace quindora
