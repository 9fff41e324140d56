#include "console/scaler/scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace quindora {
namespace {

// Distinct packed colours, one byte per channel, alpha 0xFF as SDL maps it.
PackedPalette testPalette() {
  PackedPalette p{};
  for (int k = 0; k < 16; ++k) {
    const std::uint32_t v = static_cast<std::uint32_t>(k * 16 + 8);
    p[static_cast<std::size_t>(k)] = 0xFF000000u | (v << 16) | ((255 - v) << 8) | (v ^ 0x5A);
  }
  return p;
}

struct Picture {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  PixelTarget target() { return PixelTarget{pixels.data(), width}; }
};

struct Source {
  int height;
  std::vector<std::uint8_t> pixels;
  explicit Source(int h) : height(h), pixels(static_cast<std::size_t>(640) * h, 0) {}
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + x]; }
  IndexedImage image(IndexedImage::Box invert = {}) const { return IndexedImage{pixels.data(), 640, invert}; }
};

Source randomSource(int height, unsigned seed) {
  Source s(height);
  std::mt19937 rng(seed);
  for (auto& p : s.pixels) p = static_cast<std::uint8_t>(rng() % 16);
  return s;
}

Picture scaleAll(const ScaleLayout& layout, const Source& source, IndexedImage::Box invert = {}) {
  Picture out(layout.outputWidth(), layout.outputHeight());
  scalePictureRows(layout, source.image(invert), testPalette(), out.target(), 0, layout.picture().h - 1);
  return out;
}

TEST(Scaler, WholeFactorIsTheLargestThatFits) {
  struct Case { int w, h, factor; };
  for (const Case c : {Case{640, 480, 1}, Case{1279, 960, 1}, Case{1280, 959, 1}, Case{1280, 960, 2},
                       Case{1920, 1080, 2}, Case{1920, 1440, 3}, Case{2560, 1440, 3},
                       Case{3840, 2160, 4}, Case{5120, 2880, 6}, Case{600, 400, 1}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(wholeFactor(c.w, c.h), c.factor);
  }
}

TEST(Scaler, PictureIsCentredWithBlackBars) {
  struct Case { int w, h; PixelRect rect; };
  for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1280, 1024, {0, 32, 1280, 960}},
                        Case{1400, 1000, {60, 20, 1280, 960}}, Case{1920, 1080, {320, 60, 1280, 960}},
                        Case{3840, 2160, {640, 120, 2560, 1920}}, Case{400, 240, {40, 0, 320, 240}},
                        Case{320, 400, {0, 80, 320, 240}}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(pictureRect(c.w, c.h), c.rect);
  }
}

TEST(Scaler, BothModesFillTheSameFourByThreeRectangle) {
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1400, 1000}, std::pair{2560, 1600}}) {
    const ScaleLayout tall(w, h, 640, 480);
    const ScaleLayout wide(w, h, 640, 200);
    EXPECT_EQ(wide.picture(), tall.picture());
    EXPECT_EQ(wide.picture().w * 3, wide.picture().h * 4);
    EXPECT_EQ(static_cast<int>(wide.rows().size()), wide.picture().h);
    EXPECT_EQ(static_cast<int>(wide.columns().size()), wide.picture().w);
  }
}

TEST(Scaler, WholeFactorsAreNearestNeighbour) {
  const Source source = randomSource(480, 1);
  const PackedPalette palette = testPalette();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const ScaleLayout layout(640 * k + 10, 480 * k + 6, 640, 480);
    const Picture out = scaleAll(layout, source);
    const PixelRect& pic = layout.picture();
    int mismatches = 0;
    for (int y = 0; y < pic.h; ++y) {
      for (int x = 0; x < pic.w; ++x) {
        mismatches += out.at(pic.x + x, pic.y + y) != palette[source.pixels[(y / k) * 640 + x / k]];
      }
    }
    EXPECT_EQ(mismatches, 0);
    // The bars are left alone (the backend clears them).
    EXPECT_EQ(out.at(pic.x - 1, pic.y), 0u);
    EXPECT_EQ(out.at(pic.x + pic.w, pic.y + pic.h - 1), 0u);
  }
}

TEST(Scaler, WideModeKeepsVerticalLinesSharp) {
  Source source(200);
  for (int y = 0; y < 200; ++y) source.at(100, y) = 15;
  const PackedPalette palette = testPalette();
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1400, 1000},
                             std::pair{1920, 1440}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout layout(w, h, 640, 200);
    const Picture out = scaleAll(layout, source);
    const PixelRect& pic = layout.picture();
    const int k = pic.w / 640;
    for (int y = 0; y < pic.h; ++y) {
      for (int x = 100 * k - 1; x <= 101 * k; ++x) {
        const bool lit = x >= 100 * k && x < 101 * k;
        ASSERT_EQ(out.at(pic.x + x, pic.y + y), palette[lit ? 15 : 0]) << "x " << x << " y " << y;
      }
    }
  }
}

TEST(Scaler, WideModeBlendsAtMostOneLinePerEdge) {
  // Neighbouring rows in different colours: every picture row is either one
  // source row's colour (in order, each row shown) or a blend of two.
  Source source(200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) source.at(x, y) = static_cast<std::uint8_t>(y % 2 ? 15 : (y / 2) % 15);
  }
  const PackedPalette palette = testPalette();
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1920, 1440},
                             std::pair{1400, 1000}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout layout(w, h, 640, 200);
    const Picture out = scaleAll(layout, source);
    const PixelRect& pic = layout.picture();
    const double linesPerRow = pic.h / 200.0;
    int row = -1;       // source row of the last pure line
    int run = 0;        // pure lines of it so far
    bool blended = false;
    for (int y = 0; y < pic.h; ++y) {
      const std::uint32_t v = out.at(pic.x + 5, pic.y + y);
      const std::uint32_t next = row + 1 < 200 ? palette[source.at(5, row + 1)] : 0;
      const std::uint32_t same = row >= 0 ? palette[source.at(5, row)] : 0;
      if (row >= 0 && v == same && !blended) {
        ++run;
      } else if (v == next) {
        if (row >= 0) {
          EXPECT_GE(run, static_cast<int>(linesPerRow) - 1) << "source row " << row;
        }
        ++row;
        run = 1;
        blended = false;
      } else {
        ASSERT_FALSE(blended) << "two blended lines in a row at " << y;
        ASSERT_GE(row, 0);
        blended = true;
      }
    }
    EXPECT_EQ(row, 199);
  }
}

TEST(Scaler, WideModeGivesEveryRowTheSameHeight) {
  // Whole lines alone would make rows 4 or 5 lines tall at 4.8; the smooth
  // final scale shares the line across an edge so that each row weighs the same.
  for (const int lines : {480, 960, 1440, 1920, 2400}) {
    SCOPED_TRACE(lines);
    std::vector<double> height(200, 0.0);
    for (const Tap& t : prescaleTaps(200, lines)) {
      height[static_cast<std::size_t>(t.a)] += (256 - t.weight) / 256.0;
      height[static_cast<std::size_t>(t.b)] += t.weight / 256.0;
    }
    for (int row = 0; row < 200; ++row) {
      ASSERT_NEAR(height[static_cast<std::size_t>(row)], lines / 200.0, 0.2) << "row " << row;
    }
  }
}

TEST(Scaler, RepaintingTheMappedRowsEqualsAFullRepaint) {
  struct Case { int w, h, sourceHeight, top, bottom; };
  for (const Case& c : {Case{1280, 960, 480, 0, 0}, Case{1280, 960, 480, 479, 479},
                        Case{1400, 1000, 480, 100, 163}, Case{1280, 960, 200, 0, 0},
                        Case{1280, 960, 200, 199, 199}, Case{1280, 960, 200, 7, 8},
                        Case{1400, 1000, 200, 50, 99}, Case{700, 500, 200, 13, 13},
                        Case{500, 400, 480, 33, 47}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " source " << c.sourceHeight << " rows "
                                    << c.top << "-" << c.bottom);
    const ScaleLayout layout(c.w, c.h, 640, c.sourceHeight);
    Source source = randomSource(c.sourceHeight, 2);
    Picture partial = scaleAll(layout, source);
    for (int y = c.top; y <= c.bottom; ++y) {
      for (int x = 0; x < 640; ++x) source.at(x, y) = static_cast<std::uint8_t>((source.at(x, y) + 1 + x) % 16);
    }
    const auto rows = layout.pictureRows(c.top, c.bottom);
    ASSERT_LE(rows.first, rows.last);
    scalePictureRows(layout, source.image(), testPalette(), partial.target(), rows.first, rows.last);
    EXPECT_TRUE(partial.pixels == scaleAll(layout, source).pixels);
  }
}

TEST(Scaler, InvertsExactlyTheMarkedCell) {
  Source source(480);
  for (auto& p : source.pixels) p = 1;
  source.at(33, 40) = 12;
  const Source before = source;
  const IndexedImage::Box cell{32, 32, 40, 48};  // row 3, column 5 of 8x16 cells
  const PackedPalette palette = testPalette();
  const ScaleLayout layout(1280, 960, 640, 480);
  const Picture out = scaleAll(layout, source, cell);
  for (int y = 0; y < 960; y += 1) {
    for (int x = 0; x < 1280; x += 1) {
      const int sx = x / 2, sy = y / 2;
      const bool inside = sx >= 32 && sx < 40 && sy >= 32 && sy < 48;
      const std::uint8_t c = before.pixels[static_cast<std::size_t>(sy) * 640 + sx];
      ASSERT_EQ(out.at(x, y), palette[inside ? c ^ 15 : c]) << x << "," << y;
    }
  }
  EXPECT_TRUE(source.pixels == before.pixels);
}

TEST(Scaler, BlendsEachChannelOnItsOwn) {
  std::mt19937 rng(3);
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t a = rng(), b = rng();
    const int w = static_cast<int>(rng() % 257);
    std::uint32_t expected = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
      expected |= ((ca * (256 - w) + cb * w) >> 8) << shift;
    }
    ASSERT_EQ(blendPixels(a, b, w), expected) << std::hex << a << " " << b << " " << std::dec << w;
  }
}

}  // namespace
}  // namespace quindora
