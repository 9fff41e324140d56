#include "backends/scaler/picture_rect.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quindora {
namespace {

TEST(PictureRect, WholeFactorIsTheLargestThatFits) {
  struct Case { int w, h, factor; };
  for (const Case c : {Case{640, 480, 1}, Case{1279, 960, 1}, Case{1280, 959, 1}, Case{1280, 960, 2},
                       Case{1366, 768, 1}, Case{1920, 1080, 2}, Case{1920, 1440, 3}, Case{2560, 1440, 3},
                       Case{3840, 2160, 4}, Case{5120, 2880, 6}, Case{600, 400, 1}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(wholeFactor(c.w, c.h), c.factor);
  }
}

// The largest centred 4:3 rectangle. Where 4:3 is not a whole number of
// pixels the free side is rounded to the nearest pixel (1066 2/3 to 1067,
// 562.5 up to 563), and the odd pixel left over goes to the right or lower
// bar.
TEST(PictureRect, FillsTheLargestCentredFourByThreeRectangle) {
  struct Case { int w, h; PixelRect rect; };
  for (const Case& c : {
           // Exact multiples of 640x480, with and without bars.
           Case{640, 480, {0, 0, 640, 480}}, Case{1280, 960, {0, 0, 1280, 960}},
           Case{1280, 1024, {0, 32, 1280, 960}}, Case{1920, 1440, {0, 0, 1920, 1440}},
           // Laptop and desktop screens in full screen.
           Case{1366, 768, {171, 0, 1024, 768}}, Case{1280, 800, {106, 0, 1067, 800}},
           Case{1600, 900, {200, 0, 1200, 900}}, Case{1280, 720, {160, 0, 960, 720}},
           Case{1920, 1080, {240, 0, 1440, 1080}}, Case{3840, 2160, {480, 0, 2880, 2160}},
           // Windows resized by hand: wide, tall, between whole factors, small.
           Case{1400, 1000, {33, 0, 1333, 1000}}, Case{2000, 600, {600, 0, 800, 600}},
           Case{1000, 1500, {0, 375, 1000, 750}}, Case{750, 1000, {0, 218, 750, 563}},
           Case{1200, 900, {0, 0, 1200, 900}}, Case{400, 240, {40, 0, 320, 240}},
           Case{320, 400, {0, 80, 320, 240}}, Case{1, 1, {0, 0, 1, 1}}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(pictureRect(c.w, c.h), c.rect);
  }
}

TEST(PictureRect, IsWithinHalfAPixelOfTheShapeAndNeverLeavesTheOutput) {
  for (int w = 1; w <= 2000; w += 7) {
    for (int h = 1; h <= 1500; h += 5) {
      const PixelRect r = pictureRect(w, h);
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << w << "x" << h;
      // One side fills the output, the other is 4:3 of it to half a pixel.
      const bool widthFills = r.w == w && std::abs(r.h * 4 - w * 3) <= 2;
      const bool heightFills = r.h == h && std::abs(r.w * 3 - h * 4) <= 1;
      ASSERT_TRUE(widthFills || heightFills) << w << "x" << h;
      // Centred: the bars on either side differ by at most a pixel.
      ASSERT_LE((w - r.w - r.x) - r.x, 1);
      ASSERT_LE((h - r.h - r.y) - r.y, 1);
    }
  }
}

}  // namespace
}  // namespace quindora
