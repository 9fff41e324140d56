#include "backends/scaler/picture_rect.h"

#include <algorithm>

namespace quindora {

int wholeFactor(int width, int height) {
  return std::max(1, std::min(width / kPictureWidth, height / kPictureHeight));
}

PixelRect pictureRect(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  int w = width;
  int h = height;
  if (width * 3 >= height * 4) {
    // Wider than 4:3: the height fills, the width is 4h/3 to the nearest
    // pixel (a third is never a half), which never exceeds the width.
    w = (height * 4 + 1) / 3;
  } else {
    // Taller: the width fills, the height is 3w/4 to the nearest pixel,
    // a half going up; still below the height.
    h = std::max((width * 3 + 2) / 4, 1);
  }
  return PixelRect{(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace quindora
