// Our own scaler from the 16-colour screen to 32-bit pixels, the same for
// every backend that shows pixels. The picture fills the largest centred
// 4:3 rectangle of the output (picture_rect.h); within it an area filter
// (line_taps.h) keeps it sharp at any size: at a whole factor every pixel
// is a square of k x k, and otherwise every pixel a block of nearly equal
// size whose edges blend into at most one output pixel. The 640x200
// screen's rows, stretched to the same rectangle, take a whole prescale and
// a smooth final scale instead. Knows no device.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "backends/scaler/line_taps.h"
#include "backends/scaler/pixel_blend.h"
#include "backends/scaler/picture_rect.h"

namespace quindora {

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
  const LineTaps& columns() const { return columns_; }
  const LineTaps& rows() const { return rows_; }

  // The picture's rows (counted from its top) that show source rows
  // top..bottom; first > last when none do.
  struct RowRange {
    int first = 0;
    int last = -1;
  };
  RowRange pictureRows(int top, int bottom) const;

  // The columns again when none reads more than two source pixels (the
  // picture at least the source's width), laid out for blending a row at
  // a time: each column's two source pixels (the same one twice when it
  // reads one) and the second's weight, once for each of its four
  // channels. Empty otherwise. 16-bit pixel numbers: they cannot alias
  // the 32-bit pixels written beside them, which keeps the loop tight.
  struct ColumnPairs {
    std::vector<std::uint16_t> left;
    std::vector<std::uint16_t> right;
    std::vector<std::uint16_t> channelWeights;
  };
  const ColumnPairs& columnPairs() const { return columnPairs_; }

 private:
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  PixelRect picture_;
  LineTaps columns_;
  LineTaps rows_;
  ColumnPairs columnPairs_;
};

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

// Draws picture rows first..last (counted from the picture's top) into the
// output, at the picture rectangle's place; the bars are left alone.
void scalePictureRows(const ScaleLayout& layout, const IndexedImage& image,
                      const PackedPalette& palette, PixelTarget target, int first, int last);

// Colours the output around the picture rectangle with `black`.
void fillBars(const ScaleLayout& layout, PixelTarget target, std::uint32_t black);

// A full repaint: the bars in colour 0, the whole picture in them.
void drawWholeOutput(const ScaleLayout& layout, const IndexedImage& image, const PackedPalette& palette,
                     PixelTarget target);

}  // namespace quindora
