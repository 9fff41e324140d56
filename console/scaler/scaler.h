// Our own scaler from the 16-colour screen to 32-bit window pixels: whole
// factors with nearest neighbour where the size allows, otherwise a whole
// prescale followed by a smooth (bilinear) final scale, so that stretched
// pixels keep sharp edges and blend at most one output line per edge.
// Knows no SDL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quindora {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The picture is always shown at the 4:3 shape of the 640x480 screen.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;

// The largest whole factor k at which 640k x 480k fits in width x height;
// at least 1.
int wholeFactor(int width, int height);

// Where the picture lands in an output of width x height: 640k x 480k
// centred, k the largest whole factor that fits, the rest black bars; a
// centred 4:3 rectangle as large as fits when even 640x480 does not.
PixelRect pictureRect(int width, int height);

// One output line or column: a blend of source lines a and b, b weighing
// `weight` of 256 (0: line a alone).
struct Tap {
  int a = 0;
  int b = 0;
  int weight = 0;
};

// How a source of sourceWidth x sourceHeight pixels maps onto the picture
// rectangle of an output of outputWidth x outputHeight.
class ScaleLayout {
 public:
  ScaleLayout() = default;
  ScaleLayout(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight);

  int outputWidth() const { return outputWidth_; }
  int outputHeight() const { return outputHeight_; }
  int sourceWidth() const { return sourceWidth_; }
  int sourceHeight() const { return sourceHeight_; }
  const PixelRect& picture() const { return picture_; }
  const std::vector<Tap>& columns() const { return columns_; }
  const std::vector<Tap>& rows() const { return rows_; }

  // The picture's rows (counted from its top) that show source rows
  // top..bottom; first > last when none do.
  struct RowRange {
    int first = 0;
    int last = -1;
  };
  RowRange pictureRows(int top, int bottom) const;

 private:
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  PixelRect picture_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

// The taps that bring `source` lines to `output` lines: each source line
// repeated a whole number of times (nearest neighbour) up to the first
// multiple not smaller than `output`, then a bilinear scale to `output`.
// When `output` is a multiple of `source` this is pure nearest neighbour.
std::vector<Tap> prescaleTaps(int source, int output);

// Colour-number pixels to scale. Inside `invert` (x0 <= x < x1,
// y0 <= y < y1) each colour shows as colour XOR 15.
struct IndexedImage {
  const std::uint8_t* pixels = nullptr;
  int stride = 0;
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  } invert;
};

// 32-bit pixels with 8 bits a channel in any order; `pitch` counts pixels.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
};

using PackedPalette = std::array<std::uint32_t, 16>;

// Blends two packed pixels channel by channel, b weighing `weight` of 256.
std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, int weight);

// Draws picture rows first..last (counted from the picture's top) into the
// output, at the picture rectangle's place.
void scalePictureRows(const ScaleLayout& layout, const IndexedImage& image,
                      const PackedPalette& palette, PixelTarget target, int first, int last);

}  // namespace quindora
