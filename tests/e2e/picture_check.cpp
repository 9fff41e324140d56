// picture_check EXPECTED.ppm SHOT.ppm X,Y,W,H [--exact] [--skip X,Y,W,H]
//
// Whether a screenshot (SHOT, binary PPM) shows the picture EXPECTED (the
// replay tool's, at the screen's own size) scaled into the rectangle at
// X,Y of W x H pixels, black everywhere else. The rectangle may reach past
// the shot's edges (a window larger than the screen): only what the shot
// holds is looked at. Sharp by tests/support/picture_sharpness.h, or with
// --exact the pixel at every block's centre the very colour (at the
// screen's own size, every pixel). --skip leaves out a rectangle of EXPECTED's pixels
// (the cell under the editing mark, which the window shows inverted).
// Prints what it found; exits 0 when the picture is there, 1 when not, 2
// when it cannot read its arguments.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/picture_sharpness.h"

namespace {

using quindora::test::RgbValue;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  RgbValue at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return RgbValue{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// P6 with a maximum of 255, as ImageMagick writes it at depth 8.
std::optional<Image> readPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t pos = 0;
  const auto field = [&] {
    while (pos < data.size() && (std::isspace(static_cast<unsigned char>(data[pos])) || data[pos] == '#')) {
      if (data[pos] == '#') {
        while (pos < data.size() && data[pos] != '\n') ++pos;
      } else {
        ++pos;
      }
    }
    std::string s;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) s += data[pos++];
    return s;
  };
  if (field() != "P6") return std::nullopt;
  Image image;
  image.width = std::atoi(field().c_str());
  image.height = std::atoi(field().c_str());
  if (field() != "255" || image.width <= 0 || image.height <= 0) return std::nullopt;
  ++pos;
  const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 3;
  if (data.size() < pos + bytes) return std::nullopt;
  image.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + bytes));
  return image;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

std::optional<Box> readBox(const char* text) {
  Box b;
  if (std::sscanf(text, "%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h) != 4 || b.w <= 0 || b.h <= 0) return std::nullopt;
  return b;
}

int usage() {
  std::fprintf(stderr, "usage: picture_check EXPECTED.ppm SHOT.ppm X,Y,W,H [--exact] [--skip X,Y,W,H]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::optional<Image> expected = readPpm(argv[1]);
  const std::optional<Image> shot = readPpm(argv[2]);
  const std::optional<Box> rect = readBox(argv[3]);
  bool exact = false;
  Box skip;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--exact") {
      exact = true;
    } else if (arg == "--skip" && i + 1 < argc) {
      const std::optional<Box> b = readBox(argv[++i]);
      if (!b) return usage();
      skip = *b;
    } else {
      return usage();
    }
  }
  if (!expected || !shot) {
    std::fprintf(stderr, "picture_check: cannot read %s\n", !expected ? argv[1] : argv[2]);
    return 2;
  }
  if (!rect) return usage();

  // Black around the picture.
  int lit = 0;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      if (!rect->holds(x, y) && shot->at(x, y) != RgbValue{}) ++lit;
    }
  }
  const quindora::test::Sharpness s = quindora::test::measureSharpness(
      expected->width, expected->height, rect->w, rect->h,
      [&](int i, int j) -> std::optional<RgbValue> {
        if (skip.holds(i, j)) return std::nullopt;
        return expected->at(i, j);
      },
      [&](int x, int y) -> std::optional<RgbValue> {
        const int sx = rect->x + x, sy = rect->y + y;
        if (sx < 0 || sy < 0 || sx >= shot->width || sy >= shot->height) return std::nullopt;
        return shot->at(sx, sy);
      });
  const bool pictureOk = exact ? s.counted > 0 && s.exact == s.counted : s.sharp();
  std::printf("%dx%d at %d,%d in a %dx%d shot: %.2f %% exact, %.2f %% within %d of %d pixels; %d lit outside\n",
              rect->w, rect->h, rect->x, rect->y, shot->width, shot->height, 100 * s.exactShare(),
              100 * s.nearShare(), quindora::test::kNearChannel, s.counted, lit);
  return pictureOk && lit == 0 ? 0 : 1;
}
