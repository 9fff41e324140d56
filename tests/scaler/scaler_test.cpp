/*
 * Checks the scaler by drawing small indexed pictures, 640 wide and 480 or 200 rows high, into a
 * plain pixel buffer and comparing the result with colours worked out separately. A ScaleLayout is
 * built from the output and source sizes, and then scalePictureRows paints a range of picture rows
 * through a 16-colour palette. Expected values come from stored hashes, integer division at whole
 * factors, a second full repaint, or the mean light of stripes. Buffers start at a value the
 * palette does not contain, so pixels that were left alone can be told from painted ones.
 */
#include "backends/scaler/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    // The three channels change in different ways, so swapped channels show up. Colour 0 has v = 8
    // and packs to 0xFF08F752; colour 15 has v = 248 and packs to 0xFFF807A2.
    p[static_cast<std::size_t>(k)] = 0xFF000000u | (v << 16) | ((255 - v) << 8) | (v ^ 0x5A);
  }
  return p;
}

// Pixels start at 0, which no testPalette colour equals because those have alpha 0xFF. The target
// points into the vector, so the Picture must outlive it, and its pitch counts pixels, not bytes.
struct Picture {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  PixelTarget target() { return PixelTarget{pixels.data(), width}; }
};

// The width is fixed at 640; only the height varies. An image made from it borrows the pixel
// vector, so the Source must stay alive and keep its size while the image is in use.
struct Source {
  int height;
  std::vector<std::uint8_t> pixels;
  explicit Source(int h) : height(h), pixels(static_cast<std::size_t>(640) * h, 0) {}
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + x]; }
  IndexedImage image(IndexedImage::Box invert = {}) const { return IndexedImage{pixels.data(), 640, invert}; }
};

// The C++ standard fixes the sequence mt19937 gives for a seed, and the plain remainder adds
// nothing that varies between libraries, so stored hashes of the scaled result can hold on every
// platform.
Source randomSource(int height, unsigned seed) {
  Source s(height);
  std::mt19937 rng(seed);
  for (auto& p : s.pixels) p = static_cast<std::uint8_t>(rng() % 16);
  return s;
}

// Row ranges are inclusive, hence h - 1. The bars are not painted and keep their 0.
Picture scaleAll(const ScaleLayout& layout, const Source& source, IndexedImage::Box invert = {}) {
  Picture out(layout.outputWidth(), layout.outputHeight());
  scalePictureRows(layout, source.image(invert), testPalette(), out.target(), 0, layout.picture().h - 1);
  return out;
}

// What the scaler drew at each exact multiple of 640x480 before it learnt
// other sizes: an FNV-1a hash of the whole output (the bars left at 0) for
// randomSource(HEIGHT, 7) with the cell at (40,48)-(47,63) inverted.
struct TodaysOutput {
  int w, h, sourceHeight;
  std::uint64_t hash;
};
// The pictures are 1 to 4 times 640x480. Sizes such as 1300x960 and 640x600 add bars at the sides
// or above and below, which are hashed as well. The values also depend on testPalette,
// randomSource and the seed, so a change to any of those changes every hash.
constexpr TodaysOutput kTodaysOutputs[] = {
    {640, 480, 480, 0x82cd5f9d523399a5ull},   {1280, 960, 480, 0x1cced3ffb5b120a5ull},
    {1280, 1024, 480, 0x259cadae049520a5ull}, {1920, 1440, 480, 0x28edffe108d9cde5ull},
    {1300, 960, 480, 0x15f77c6f2ffdbca5ull},  {640, 600, 480, 0xbb4838748a8959a5ull},
    {2560, 1920, 480, 0x08c9ea86ec654525ull}, {640, 480, 200, 0x40b74505013da36full},
    {1280, 960, 200, 0x9f8e10f348642411ull},  {1280, 1024, 200, 0x46fc0f1fe7802411ull},
    {1920, 1440, 200, 0x6056e123604534c9ull}, {1300, 960, 200, 0xa45dee9ace444891ull},
    {640, 600, 200, 0x6a0710ad27c9236full},   {2560, 1920, 200, 0x86c5aae5d31e12a5ull},
};

std::uint64_t fnv1a(const std::vector<std::uint32_t>& pixels) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint32_t v : pixels) {
    // Bytes are taken from the value by shifts, lowest first, so the hash does not depend on the
    // machine's byte order. The multiplication is meant to wrap at 64 bits.
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (v >> shift) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

TEST(Scaler, ExactMultiplesDrawByteForByteWhatTheyDrewBefore) {
  for (const TodaysOutput& c : kTodaysOutputs) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " from 640x" << c.sourceHeight);
    const ScaleLayout layout(c.w, c.h, 640, c.sourceHeight);
    // The box's upper ends are exclusive: 40 to 48 and 48 to 64 cover columns 40-47 and rows
    // 48-63.
    EXPECT_EQ(fnv1a(scaleAll(layout, randomSource(c.sourceHeight, 7), {40, 48, 48, 64}).pixels), c.hash);
  }
}

TEST(Scaler, BothModesFillTheSameFourByThreeRectangle) {
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1400, 1000}, std::pair{2560, 1600},
                             std::pair{1366, 768}, std::pair{1280, 800}, std::pair{1000, 1500}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout tall(w, h, 640, 480);
    const ScaleLayout wide(w, h, 640, 200);
    EXPECT_EQ(wide.picture(), tall.picture());
    EXPECT_EQ(wide.picture(), pictureRect(w, h));
    // The layout holds one entry for each picture row and column, not for each output row, so the
    // bars are not counted.
    EXPECT_EQ(wide.rows().size(), wide.picture().h);
    EXPECT_EQ(wide.columns().size(), wide.picture().w);
    EXPECT_EQ(tall.rows().size(), tall.picture().h);
  }
}

TEST(Scaler, WholeFactorsAreNearestNeighbour) {
  const Source source = randomSource(480, 1);
  const PackedPalette palette = testPalette();
  for (int k = 1; k <= 3; ++k) {
    // Bars beside the picture and bars above and below it.
    for (const auto& [w, h] : {std::pair{640 * k + 10, 480 * k}, std::pair{640 * k, 480 * k + 6}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      const ScaleLayout layout(w, h, 640, 480);
      const PixelRect& pic = layout.picture();
      ASSERT_EQ(pic.w, 640 * k);
      ASSERT_EQ(pic.h, 480 * k);
      const Picture out = scaleAll(layout, source);
      // Mismatches are counted and checked once, so a wrong mapping gives one failure instead of
      // hundreds of thousands.
      int mismatches = 0;
      for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w; ++x) {
          // Integer division picks the source pixel: at k = 3, picture column 7 shows source
          // column 2.
          mismatches += out.at(pic.x + x, pic.y + y) != palette[source.pixels[(y / k) * 640 + x / k]];
        }
      }
      EXPECT_EQ(mismatches, 0);
      // The bars are left alone (fillBars colours them).
      if (pic.x > 0) {
        // The two probes lie just outside opposite corners of the picture, where painting one
        // pixel too far would land.
        EXPECT_EQ(out.at(pic.x - 1, pic.y), 0u);
        EXPECT_EQ(out.at(pic.x + pic.w, pic.y + pic.h - 1), 0u);
      } else {
        EXPECT_EQ(out.at(pic.x, pic.y - 1), 0u);
        EXPECT_EQ(out.at(pic.x + pic.w - 1, pic.y + pic.h), 0u);
      }
    }
  }
}

TEST(Scaler, WideModeKeepsVerticalLinesSharpAtWholeFactors) {
  Source source(200);
  // The line is the same in every source row, so blending rows vertically cannot alter its colour.
  // Any other colour near it must come from the horizontal scaling.
  for (int y = 0; y < 200; ++y) source.at(100, y) = 15;
  const PackedPalette palette = testPalette();
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1280, 1024},
                             std::pair{1920, 1440}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout layout(w, h, 640, 200);
    const Picture out = scaleAll(layout, source);
    const PixelRect& pic = layout.picture();
    const int k = pic.w / 640;
    for (int y = 0; y < pic.h; ++y) {
      // The range takes in one pixel on either side of the line. At k = 2 it is 199 to 202, of
      // which 200 and 201 must be lit.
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
    // Odd rows are colour 15 and even rows run through 0 to 14, so a row never matches its
    // neighbours and a change of row is always visible.
    for (int x = 0; x < 640; ++x) source.at(x, y) = static_cast<std::uint8_t>(y % 2 ? 15 : (y / 2) % 15);
  }
  const PackedPalette palette = testPalette();
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1920, 1440},
                             std::pair{1400, 1000}, std::pair{1366, 768}, std::pair{1280, 800}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout layout(w, h, 640, 200);
    const Picture out = scaleAll(layout, source);
    const PixelRect& pic = layout.picture();
    // This is 2.4 at a height of 480 and 7.2 at 1440. Each row must then show at least 1 and 6
    // pure lines, the whole part less one that blending may take.
    const double linesPerRow = pic.h / 200.0;
    int row = -1;       // source row of the last pure line
    int run = 0;        // pure lines of it so far
    bool blended = false;
    for (int y = 0; y < pic.h; ++y) {
      // Every source row has a single colour, so one column stands for the whole line.
      const std::uint32_t v = out.at(pic.x + 5, pic.y + y);
      // Past the last row this is 0, which is not a palette colour, so no line can be taken for a
      // row 200.
      const std::uint32_t next = row + 1 < 200 ? palette[source.at(5, row + 1)] : 0;
      const std::uint32_t same = row >= 0 ? palette[source.at(5, row)] : 0;
      // Once a blended line has been seen the old row may not come back: the next line must be the
      // pure colour of the following row, or the assertion below fails.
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
        // The first picture line must be pure, as there is no row above the first to blend with.
        ASSERT_GE(row, 0);
        blended = true;
      }
    }
    // The row number grows only when the next colour appears, so reaching 199 proves that all 200
    // rows were shown in order.
    EXPECT_EQ(row, 199);
  }
}

TEST(Scaler, RepaintingTheMappedRowsEqualsAFullRepaint) {
  struct Case { int w, h, sourceHeight, top, bottom; };
  for (const Case& c : {Case{1280, 960, 480, 0, 0}, Case{1280, 960, 480, 479, 479},
                        Case{1400, 1000, 480, 100, 163}, Case{1280, 960, 200, 0, 0},
                        Case{1280, 960, 200, 199, 199}, Case{1280, 960, 200, 7, 8},
                        Case{1400, 1000, 200, 50, 99}, Case{700, 500, 200, 13, 13},
                        Case{500, 400, 480, 33, 47}, Case{1366, 768, 480, 0, 15},
                        Case{1366, 768, 200, 100, 100}, Case{1920, 1080, 480, 470, 479},
                        Case{1280, 800, 480, 1, 1}, Case{300, 200, 480, 5, 9}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " source " << c.sourceHeight << " rows "
                                    << c.top << "-" << c.bottom);
    const ScaleLayout layout(c.w, c.h, 640, c.sourceHeight);
    Source source = randomSource(c.sourceHeight, 2);
    // Holds the picture of the old source. Only the mapped rows are painted again after the
    // change, so a range that misses a row blended from a changed line leaves old pixels behind.
    Picture partial = scaleAll(layout, source);
    for (int y = c.top; y <= c.bottom; ++y) {
      // The step depends on x so that neighbouring pixels change differently. Where x % 16 is 15
      // it adds 16 and the pixel keeps its colour.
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
  // One odd pixel inside the cell shows that each pixel is inverted on its own: 12 becomes 3 while
  // the 1s around it become 14.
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
  // Inversion must happen while drawing. If it were written into the source, the mark would still
  // be there on the next repaint.
  EXPECT_TRUE(source.pixels == before.pixels);
}

TEST(Scaler, InvertsTheMarkedCellAtAnySizeAsIfItsPixelsWereInverted) {
  const IndexedImage::Box cell{32, 32, 40, 48};
  const Source source = randomSource(480, 4);
  Source inverted = source;
  for (int y = cell.y0; y < cell.y1; ++y) {
    // Inversion works on colour numbers, before any blending. Inverting blended colours afterwards
    // would give other values at the cell's edges, where inside and outside pixels mix.
    for (int x = cell.x0; x < cell.x1; ++x) inverted.at(x, y) ^= 15;
  }
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 800}, std::pair{1440, 1080},
                             std::pair{500, 375}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout layout(w, h, 640, 480);
    EXPECT_TRUE(scaleAll(layout, source, cell).pixels == scaleAll(layout, inverted).pixels);
  }
}

// The light (0 to 1) of a packed grey pixel: colours 0 and 15 only.
double light(std::uint32_t p) { return (p & 0xFF) / 255.0; }

// Alternating one-pixel lines of colours 0 and 15 across the picture: every
// span of the output from one picture-pixel boundary to another that falls
// on an output pixel boundary too has the mean light of the picture pixels
// it covers. Uneven pixel widths (nearest neighbour at a fraction) miss it
// by about 15 %.
TEST(Scaler, StripesKeepTheirMeanLightOverEverySpan) {
  // Only entries 0 and 15 are used by the stripes, so the others can stay 0.
  PackedPalette grey{};
  grey[15] = 0xFFFFFFFFu;
  grey[0] = 0xFF000000u;
  struct Case { int w, h; bool columns; };
  for (const Case& c : {Case{1366, 768, true}, Case{1366, 768, false}, Case{1920, 1080, true},
                        Case{1920, 1080, false}, Case{1280, 720, true}, Case{1600, 900, false},
                        Case{1000, 750, true}, Case{800, 600, false}, Case{1280, 800, true}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.columns ? " columns" : " rows"));
    Source stripes(480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) stripes.at(x, y) = (c.columns ? x : y) % 2 ? 15 : 0;
    }
    const ScaleLayout layout(c.w, c.h, 640, 480);
    Picture out(c.w, c.h);
    scalePictureRows(layout, stripes.image(), grey, out.target(), 0, layout.picture().h - 1);
    const PixelRect& pic = layout.picture();
    const int source = c.columns ? 640 : 480;
    const int length = c.columns ? pic.w : pic.h;
    // Stripes do not vary along their own length, so a single line across them, 7 pixels into the
    // picture, is enough.
    const auto at = [&](int i) { return c.columns ? out.at(pic.x + i, pic.y + 7) : out.at(pic.x + 7, pic.y + i); };
    // Picture-pixel boundaries i at output pixel boundaries: i x length / source whole.
    std::vector<int> aligned;
    for (int i = 0; i <= source; ++i) {
      // For 1366x768 the picture is 1024 wide, 8 output pixels to every 5 source pixels, so every
      // fifth boundary lines up. At 1280x800 the width is 1067 and only the two ends do.
      if (i * length % source == 0) aligned.push_back(i);
    }
    // Boundary 0 and the far end always line up, so there is at least the whole picture to
    // compare.
    ASSERT_GE(aligned.size(), 2u);
    double worst = 0;
    for (std::size_t a = 0; a < aligned.size(); ++a) {
      for (std::size_t b = a + 1; b < aligned.size(); ++b) {
        const int i0 = aligned[a], i1 = aligned[b];
        double want = 0, got = 0;
        for (int i = i0; i < i1; ++i) want += i % 2;
        // Both divisions are exact, because only aligned boundaries get here.
        const int o0 = i0 * length / source, o1 = i1 * length / source;
        for (int o = o0; o < o1; ++o) got += light(at(o));
        // Means are compared because the spans differ in length: source pixels 0 to 4 hold two lit
        // ones, so the 8 output pixels that cover them should average 0.4.
        worst = std::max(worst, std::abs(got / (o1 - o0) - want / (i1 - i0)));
      }
    }
    EXPECT_LE(worst, 0.02);
  }
}

TEST(Scaler, AFullRepaintColoursEveryPixelOfTheOutput) {
  const PackedPalette palette = testPalette();
  const Source source = randomSource(480, 5);
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1280, 1024}, std::pair{1366, 768},
                             std::pair{1000, 1500}, std::pair{641, 481}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const ScaleLayout layout(w, h, 640, 480);
    constexpr std::uint32_t kUnpainted = 0x12345678u;
    Picture out(w + 3, h);  // a pitch wider than the output: its tail stays
    std::fill(out.pixels.begin(), out.pixels.end(), kUnpainted);
    drawWholeOutput(layout, source.image(), palette, PixelTarget{out.pixels.data(), out.width});
    const PixelRect& pic = layout.picture();
    const Picture alone = scaleAll(layout, source);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w + 3; ++x) {
        const bool inPicture = x >= pic.x && x < pic.x + pic.w && y >= pic.y && y < pic.y + pic.h;
        // The order of the tests matters: x >= w is ruled out first because alone is only w wide
        // and may not be read there. What remains is either the picture or a bar, and bars take
        // colour 0.
        const std::uint32_t want = x >= w ? kUnpainted : inPicture ? alone.at(x, y) : palette[0];
        ASSERT_EQ(out.at(x, y), want) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace quindora
