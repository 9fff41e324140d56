#include "backends/scaler/pixel_blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace quindora {
namespace {

TEST(PixelBlend, BlendsEachChannelOnItsOwn) {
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

// The line blends, several pixels at a time, give what one pixel at a time
// gives, their tails (lengths that are not a multiple) included.
TEST(PixelBlend, LinesBlendAsTheirPixelsDo) {
  std::mt19937 rng(4);
  for (const int n : {0, 1, 3, 4, 5, 8, 1023, 1440}) {
    SCOPED_TRACE(n);
    std::vector<std::uint32_t> a(static_cast<std::size_t>(n)), b(a.size()), out(a.size());
    std::vector<std::uint16_t> channelWeights;
    for (int i = 0; i < n; ++i) {
      a[static_cast<std::size_t>(i)] = rng();
      b[static_cast<std::size_t>(i)] = rng();
      channelWeights.insert(channelWeights.end(), 4, static_cast<std::uint16_t>(rng() % 257));
    }
    for (const int w : {0, 1, 77, 128, 255, 256}) {
      blendLines(out.data(), a.data(), b.data(), w, n);
      for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        ASSERT_EQ(out[k], blendPixels(a[k], b[k], w)) << "pixel " << i << " weight " << w;
      }
    }
    blendLinesEach(out.data(), a.data(), b.data(), channelWeights.data(), n);
    for (int i = 0; i < n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      ASSERT_EQ(out[k], blendPixels(a[k], b[k], channelWeights[4 * k])) << "pixel " << i;
    }
  }
}

TEST(PixelBlend, ASumOfManyWeighsEachPixel) {
  // Three pixels, as a column of a picture narrower than its source reads.
  PixelSum sum;
  sum.add(0x00FF0000u, 64);
  sum.add(0x0000FF00u, 128);
  sum.add(0xFF0000FFu, 64);
  EXPECT_EQ(sum.value(), 0x3F3F7F3Fu);
}

}  // namespace
}  // namespace quindora
