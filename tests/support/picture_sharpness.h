// How sharply a scaled picture shows its source. Each source pixel (i, j)
// becomes a block of sx x sy output pixels; the output pixel that holds the
// block's centre, ((i + 0.5) sx, (j + 0.5) sy), should have the source
// pixel's colour exactly, or nearly where an edge blends into it. A sharp
// scale gets at least 95 % exact and 99 % within 64 of 255 on every
// channel; nearest neighbour at a fraction or a bilinear blur does not.
#pragma once

#include <cmath>
#include <cstdlib>
#include <optional>

namespace quindora::test {

struct RgbValue {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const RgbValue&, const RgbValue&) = default;
};

inline constexpr double kSharpExactShare = 0.95;
inline constexpr double kSharpNearShare = 0.99;
inline constexpr int kNearChannel = 64;

struct Sharpness {
  int counted = 0;
  int exact = 0;
  int near = 0;
  double exactShare() const { return counted ? static_cast<double>(exact) / counted : 0.0; }
  double nearShare() const { return counted ? static_cast<double>(near) / counted : 0.0; }
  bool sharp() const { return counted > 0 && exactShare() >= kSharpExactShare && nearShare() >= kSharpNearShare; }
};

// `source(i, j)` is the colour of source pixel (i, j), or nothing to leave
// it out; `output(x, y)` the colour of output pixel (x, y), counted from
// the picture's corner, or nothing where it cannot be seen.
template <class Source, class Output>
Sharpness measureSharpness(int sourceWidth, int sourceHeight, int pictureWidth, int pictureHeight,
                           Source source, Output output) {
  const double sx = static_cast<double>(pictureWidth) / sourceWidth;
  const double sy = static_cast<double>(pictureHeight) / sourceHeight;
  Sharpness s;
  for (int j = 0; j < sourceHeight; ++j) {
    for (int i = 0; i < sourceWidth; ++i) {
      const std::optional<RgbValue> want = source(i, j);
      if (!want) continue;
      const std::optional<RgbValue> got =
          output(static_cast<int>(std::floor((i + 0.5) * sx)), static_cast<int>(std::floor((j + 0.5) * sy)));
      if (!got) continue;
      ++s.counted;
      s.exact += *got == *want;
      s.near += std::abs(got->r - want->r) <= kNearChannel && std::abs(got->g - want->g) <= kNearChannel &&
                std::abs(got->b - want->b) <= kNearChannel;
    }
  }
  return s;
}

}  // namespace quindora::test
