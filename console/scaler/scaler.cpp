/*
 * Turns colour-number pixels into a centred 4:3 picture of 32-bit pixels. ScaleLayout works out
 * the rectangle and one tap for each picture column and row; scalePictureRows then walks the rows
 * asked for, has LineCache scale the source rows horizontally, and blends two of them where a
 * row's tap says so. ScaleLayout::pictureRows goes the other way, from source rows to the picture
 * rows that read them. Tap indices go into the image unchecked, so the layout's source size must
 * match the image.
 */
#include "console/scaler/scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quindora {

int wholeFactor(int width, int height) {
  // The smaller quotient wins: 1700x1000 gives min(2, 2) = 2. The result is 1 even when nothing
  // fits, so pictureRect tests the size first.
  return std::max(1, std::min(width / kPictureWidth, height / kPictureHeight));
}

PixelRect pictureRect(int width, int height) {
  int w = 0;
  int h = 0;
  if (width >= kPictureWidth && height >= kPictureHeight) {
    const int k = wholeFactor(width, height);
    w = kPictureWidth * k;
    h = kPictureHeight * k;
  } else {
    // Smaller than the screen itself: no whole factor, keep the shape.
    w = std::min(width, height * 4 / 3);
    // For 500x300, w is min(500, 400) = 400 and h is 300, leaving 50 columns on either side.
    h = w * 3 / 4;
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  return PixelRect{(width - w) / 2, (height - h) / 2, w, h};
}

std::vector<Tap> prescaleTaps(int source, int output) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(output, 0)));
  if (source <= 0 || output <= 0) return taps;
  const int repeat = (output + source - 1) / source;
  const int prescaled = source * repeat;
  const double step = static_cast<double>(prescaled) / output;
  for (int r = 0; r < output; ++r) {
    // Sample at the output line's centre, in prescaled lines.
    const double p = std::clamp((r + 0.5) * step - 0.5, 0.0, prescaled - 1.0);
    const int j0 = static_cast<int>(std::floor(p));
    const int j1 = std::min(j0 + 1, prescaled - 1);
    const int weight = static_cast<int>(std::lround((p - j0) * 256.0));
    const int a = j0 / repeat;
    const int b = j1 / repeat;
    Tap& t = taps[static_cast<std::size_t>(r)];
    // Two copies of one source line need no blend; weight 0 spares the second read.
    if (a == b || weight == 0) {
      t = Tap{a, a, 0};
    } else if (weight >= 256) {
      // A fraction just under 1 can round up to 256, which means b alone.
      t = Tap{b, b, 0};
    } else {
      t = Tap{a, b, weight};
    }
  }
  return taps;
}

// The taps take their count from picture_, so it must stay declared before columns_ and rows_.
ScaleLayout::ScaleLayout(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight)
    : outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      picture_(pictureRect(outputWidth, outputHeight)),
      columns_(prescaleTaps(sourceWidth, picture_.w)),
      rows_(prescaleTaps(sourceHeight, picture_.h)) {}

ScaleLayout::RowRange ScaleLayout::pictureRows(int top, int bottom) const {
  // Both the first and the last source row a picture row reads grow with
  // the picture row, so the rows that read top..bottom are contiguous.
  const auto lastRead = [](const Tap& t) { return t.weight ? t.b : t.a; };
  const auto begin = std::partition_point(rows_.begin(), rows_.end(),
                                          [&](const Tap& t) { return lastRead(t) < top; });
  // When no row matches, end equals begin and last comes out as first - 1, the empty range.
  const auto end = std::partition_point(begin, rows_.end(),
                                        [&](const Tap& t) { return t.a <= bottom; });
  return RowRange{static_cast<int>(begin - rows_.begin()), static_cast<int>(end - rows_.begin()) - 1};
}

// The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and never carries into
// its neighbour. Fractions are dropped: 0 and 255 at weight 160 give 159.
std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, int weight) {
  const std::uint32_t wb = static_cast<std::uint32_t>(weight);
  const std::uint32_t wa = 256 - wb;
  // Two channels at a time, each with 8 spare bits above it.
  const std::uint32_t even = (((a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb) >> 8) & 0x00FF00FFu;
  // Shifted down before the multiplication, these channels end up back in their own places, so no
  // shift follows.
  const std::uint32_t odd = (((a >> 8) & 0x00FF00FFu) * wa + ((b >> 8) & 0x00FF00FFu) * wb) & 0xFF00FF00u;
  return even | odd;
}

namespace {

// One source row scaled horizontally, remembered while the following
// picture rows need it again.
class LineCache {
 public:
  LineCache(const ScaleLayout& layout, const IndexedImage& image, const PackedPalette& palette)
      : layout_(layout), image_(image), palette_(palette),
        lines_{std::vector<std::uint32_t>(static_cast<std::size_t>(layout.picture().w)),
               std::vector<std::uint32_t>(static_cast<std::size_t>(layout.picture().w))},
        inverted_(static_cast<std::size_t>(layout.sourceWidth())) {}

  // The pointer holds until its slot is refilled. Two slots let a caller ask for two rows in turn
  // and use both: the second request never evicts the first.
  const std::uint32_t* line(int y) {
    for (int i = 0; i < 2; ++i) {
      if (rows_[i] == y) {
        next_ = i ^ 1;  // least recently used goes next
        return lines_[i].data();
      }
    }
    const int slot = next_;
    next_ ^= 1;
    rows_[slot] = y;
    fill(y, lines_[slot]);
    return lines_[slot].data();
  }

 private:
  void fill(int y, std::vector<std::uint32_t>& out) {
    const std::uint8_t* src = image_.pixels + static_cast<std::ptrdiff_t>(y) * image_.stride;
    const auto& box = image_.invert;
    if (y >= box.y0 && y < box.y1 && box.x0 < box.x1) {
      // The image is read-only, so the inversion works on a copy of the row.
      std::memcpy(inverted_.data(), src, inverted_.size());
      for (int x = std::max(box.x0, 0); x < std::min(box.x1, layout_.sourceWidth()); ++x) {
        inverted_[static_cast<std::size_t>(x)] ^= 15;
      }
      src = inverted_.data();
    }
    const auto& columns = layout_.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const Tap& t = columns[c];
      // The mask keeps any byte within the 16 palette entries.
      const std::uint32_t pa = palette_[src[t.a] & 15];
      out[c] = t.weight ? blendPixels(pa, palette_[src[t.b] & 15], t.weight) : pa;
    }
  }

  const ScaleLayout& layout_;
  const IndexedImage& image_;
  const PackedPalette& palette_;
  std::vector<std::uint32_t> lines_[2];
  // Source rows count from 0, so -1 matches none and both slots start empty.
  int rows_[2] = {-1, -1};
  int next_ = 0;
  std::vector<std::uint8_t> inverted_;
};

}  // namespace

void scalePictureRows(const ScaleLayout& layout, const IndexedImage& image,
                      const PackedPalette& palette, PixelTarget target, int first, int last) {
  const PixelRect& pic = layout.picture();
  first = std::max(first, 0);
  last = std::min(last, pic.h - 1);
  if (first > last || pic.w <= 0) return;
  LineCache cache(layout, image, palette);
  const auto& rows = layout.rows();
  const std::size_t bytes = static_cast<std::size_t>(pic.w) * sizeof(std::uint32_t);
  std::uint32_t* previous = nullptr;
  for (int r = first; r <= last; ++r) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(pic.y + r) * target.pitch + pic.x;
    const Tap& t = rows[static_cast<std::size_t>(r)];
    if (previous && r > first) {
      const Tap& p = rows[static_cast<std::size_t>(r - 1)];
      // Equal taps give equal pixels, so the finished row is copied from the target itself; at
      // factor 2 with 480 source rows, every second row is such a copy.
      if (p.a == t.a && p.b == t.b && p.weight == t.weight) {
        // Most picture rows repeat the one above.
        std::memcpy(out, previous, bytes);
        previous = out;
        continue;
      }
    }
    const std::uint32_t* la = cache.line(t.a);
    if (t.weight == 0) {
      std::memcpy(out, la, bytes);
    } else {
      const std::uint32_t* lb = cache.line(t.b);
      for (int c = 0; c < pic.w; ++c) out[c] = blendPixels(la[c], lb[c], t.weight);
    }
    previous = out;
  }
}

}  // namespace quindora
