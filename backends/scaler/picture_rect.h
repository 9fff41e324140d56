// Where the picture lands in an output of any size: the largest rectangle
// of the screen's 4:3 shape that fits, centred, black around it.
#pragma once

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
// at least 1. The window opens at that size.
int wholeFactor(int width, int height);

// The largest 4:3 rectangle that fits in width x height, centred (an odd
// pixel left over goes to the right or bottom bar). The side that does not
// fill the output is the nearest whole number of pixels to 4:3, so that
// 1280x800 shows 1067x800, not 1066x800: no rectangle is more than half a
// pixel off the shape.
PixelRect pictureRect(int width, int height);

}  // namespace quindora
