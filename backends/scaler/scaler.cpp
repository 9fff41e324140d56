/*
 * Scales colour-number pixels to 32-bit output in two passes, columns first and then rows. A
 * layout works out once, for a given pair of sizes, which source lines each picture line reads and
 * with what weights. Painting then asks a small cache for source rows already scaled to the
 * picture's width and copies or blends them into picture rows. A full repaint adds the bars around
 * the picture; a partial one paints just the rows it is given.
 */
#include "backends/scaler/scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace quindora {
namespace {

// Source rows stretch as much as columns only when the source has the
// picture's shape; the 640x200 screen's rows stretch 2.4 times more.
LineTaps rowTaps(int sourceWidth, int sourceHeight, int pictureHeight) {
  // The shapes are compared by cross-multiplying, which avoids fractions: 640x480 gives 307200 on
  // both sides and takes the area filter, 640x200 gives 128000 against 307200 and takes the
  // prescale.
  if (sourceHeight * kPictureWidth == sourceWidth * kPictureHeight) {
    return LineTaps::area(sourceHeight, pictureHeight);
  }
  return LineTaps::prescaled(sourceHeight, pictureHeight);
}

// Source rows scaled horizontally, kept while the picture rows below need
// them again: the rows a picture row reads only move down, so a ring as
// deep as the widest tap holds them all.
class LineCache {
 public:
  // A slot marked -1 holds no row yet. The cache keeps references to its arguments and does not
  // notice changed pixels or colours, so it must live no longer than one painting call.
  LineCache(const ScaleLayout& layout, const IndexedImage& image, const PackedPalette& palette)
      : layout_(layout), image_(image), palette_(palette),
        depth_(static_cast<std::size_t>(layout.rows().widest())),
        lines_(depth_ * static_cast<std::size_t>(layout.picture().w)),
        rowOf_(depth_, -1),
        inverted_(static_cast<std::size_t>(layout.sourceWidth())) {
    if (!layout.columnPairs().left.empty()) {
      colours_.resize(static_cast<std::size_t>(layout.sourceWidth()));
      left_.resize(static_cast<std::size_t>(layout.picture().w));
      right_.resize(left_.size());
    }
  }

  const std::uint32_t* line(int y) {
    // Neighbouring rows fall in different slots, so a tap's lines can all be held at once. At
    // depth 2, rows 7 and 8 use slots 1 and 0, and asking for row 9 overwrites row 7, ending the
    // use of its pointer.
    const std::size_t slot = static_cast<std::size_t>(y) % depth_;
    std::uint32_t* out = lines_.data() + slot * static_cast<std::size_t>(layout_.picture().w);
    if (rowOf_[slot] != y) {
      rowOf_[slot] = y;
      fill(y, out);
    }
    return out;
  }

 private:
  void fill(int y, std::uint32_t* out) {
    const std::uint8_t* src = image_.pixels + static_cast<std::ptrdiff_t>(y) * image_.stride;
    const auto& box = image_.invert;
    if (y >= box.y0 && y < box.y1 && box.x0 < box.x1) {
      // The inversion is done on a copy because the image's pixels are const and belong to the
      // caller. Colour 1 becomes 14 there, and a second XOR would bring it back.
      std::memcpy(inverted_.data(), src, inverted_.size());
      for (int x = std::max(box.x0, 0); x < std::min(box.x1, layout_.sourceWidth()); ++x) {
        inverted_[static_cast<std::size_t>(x)] ^= 15;
      }
      src = inverted_.data();
    }
    const LineTaps& columns = layout_.columns();
    const std::size_t width = static_cast<std::size_t>(columns.size());
    const ScaleLayout::ColumnPairs& pairs = layout_.columnPairs();
    if (!pairs.left.empty()) {
      // Looked up first and blended in a run: twice the speed of a column
      // at a time.
      for (std::size_t x = 0; x < colours_.size(); ++x) colours_[x] = palette_[src[x] & 15];
      for (std::size_t c = 0; c < width; ++c) {
        left_[c] = colours_[pairs.left[c]];
        right_[c] = colours_[pairs.right[c]];
      }
      blendLinesEach(out, left_.data(), right_.data(), pairs.channelWeights.data(), static_cast<int>(width));
      return;
    }
    for (std::size_t c = 0; c < width; ++c) {
      const Tap& t = columns.taps()[c];
      const std::uint16_t* w = columns.weights(t);
      PixelSum sum;
      // The mask keeps the index inside the 16-entry palette whatever the byte holds.
      for (int i = 0; i < t.count; ++i) sum.add(palette_[src[t.first + i] & 15], w[i]);
      out[c] = sum.value();
    }
  }

  const ScaleLayout& layout_;
  const IndexedImage& image_;
  const PackedPalette& palette_;
  std::size_t depth_;
  std::vector<std::uint32_t> lines_;
  std::vector<int> rowOf_;
  std::vector<std::uint8_t> inverted_;
  // For column pairs: the source row's colours, each column's two.
  std::vector<std::uint32_t> colours_;
  std::vector<std::uint32_t> left_;
  std::vector<std::uint32_t> right_;
};

ScaleLayout::ColumnPairs pairsOf(const LineTaps& columns) {
  ScaleLayout::ColumnPairs pairs;
  // Empty pairs send the cache down its tap-by-tap path, which takes any tap width. The last tap
  // has the largest first pixel, so testing that one covers the others.
  if (columns.widest() > 2 || columns.size() == 0 || columns.taps().back().first > 0xFFFF) return pairs;
  for (const Tap& t : columns.taps()) {
    pairs.left.push_back(static_cast<std::uint16_t>(t.first));
    // A tap of one pixel names it on both sides with weight 0, so the blend gives (256a + 0) / 256
    // = a, the colour unchanged. For two pixels the second weight is enough, since the first is
    // 256 less it.
    pairs.right.push_back(static_cast<std::uint16_t>(t.first + t.count - 1));
    const std::uint16_t weight = t.count == 2 ? columns.weights(t)[1] : 0;
    pairs.channelWeights.insert(pairs.channelWeights.end(), 4, weight);
  }
  return pairs;
}

}  // namespace

// The initialisers build on one another: the picture sets the column and row taps, and the columns
// set the pairs. Members are initialised in the order they are declared, so that order in the
// class must stay.
ScaleLayout::ScaleLayout(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight)
    : outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      picture_(pictureRect(outputWidth, outputHeight)),
      columns_(LineTaps::area(sourceWidth, picture_.w)),
      rows_(rowTaps(sourceWidth, sourceHeight, picture_.h)),
      columnPairs_(pairsOf(columns_)) {}

ScaleLayout::RowRange ScaleLayout::pictureRows(int top, int bottom) const {
  // Both the first and the last source row a picture row reads grow with
  // the picture row, so the rows that read top..bottom are contiguous.
  const auto& taps = rows_.taps();
  // Skips the picture rows that end above `top`; the next search stops at the first that starts
  // below `bottom`. With 480 rows shown on 960, source rows 3..4 give 6 and 10, so the range is
  // 6..9. When nothing matches, both searches meet and last is first - 1.
  const auto begin = std::partition_point(taps.begin(), taps.end(),
                                          [&](const Tap& t) { return t.first + t.count - 1 < top; });
  const auto end = std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first <= bottom; });
  return RowRange{static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin()) - 1};
}

void scalePictureRows(const ScaleLayout& layout, const IndexedImage& image,
                      const PackedPalette& palette, PixelTarget target, int first, int last) {
  const PixelRect& pic = layout.picture();
  first = std::max(first, 0);
  last = std::min(last, pic.h - 1);
  if (first > last || pic.w <= 0) return;
  LineCache cache(layout, image, palette);
  const LineTaps& rows = layout.rows();
  const std::size_t bytes = static_cast<std::size_t>(pic.w) * sizeof(std::uint32_t);
  // Stays null for the first row painted, because the row above it was not drawn in this call and
  // may hold an older picture. It also keeps rows[r - 1] from being read at row 0.
  const std::uint32_t* previous = nullptr;
  for (int r = first; r <= last; ++r) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(pic.y + r) * target.pitch + pic.x;
    const Tap& t = rows[r];
    if (previous && rows.same(rows[r - 1], t)) {
      // Most picture rows repeat the one above.
      std::memcpy(out, previous, bytes);
    } else if (t.count == 1) {
      std::memcpy(out, cache.line(t.first), bytes);
    } else if (t.count == 2) {
      // Both pointers stay good together: a tap of two makes the cache at least two deep.
      const std::uint32_t* la = cache.line(t.first);
      const std::uint32_t* lb = cache.line(t.first + 1);
      blendLines(out, la, lb, rows.weights(t)[1], pic.w);
    } else {
      const std::uint16_t* w = rows.weights(t);
      std::vector<const std::uint32_t*> lines;
      for (int i = 0; i < t.count; ++i) lines.push_back(cache.line(t.first + i));
      for (int c = 0; c < pic.w; ++c) {
        PixelSum sum;
        for (int i = 0; i < t.count; ++i) sum.add(lines[static_cast<std::size_t>(i)][c], w[i]);
        out[c] = sum.value();
      }
    }
    previous = out;
  }
}

void fillBars(const ScaleLayout& layout, PixelTarget target, std::uint32_t black) {
  const PixelRect& pic = layout.picture();
  const int width = layout.outputWidth();
  for (int y = 0; y < layout.outputHeight(); ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    if (y >= pic.y && y < pic.y + pic.h) {
      // Beside the picture only the two side bars are filled. At 1280x800 the picture is 1067 wide
      // from x = 106, so the left bar has 106 pixels and the right one, from 1173, has 107.
      std::fill_n(row, std::clamp(pic.x, 0, width), black);
      std::fill(row + std::clamp(pic.x + pic.w, 0, width), row + width, black);
    } else {
      std::fill_n(row, width, black);
    }
  }
}

void drawWholeOutput(const ScaleLayout& layout, const IndexedImage& image, const PackedPalette& palette,
                     PixelTarget target) {
  // The bars leave out the picture's rectangle and the scaler fills exactly that, so together they
  // cover the output.
  fillBars(layout, target, palette[0]);
  scalePictureRows(layout, image, palette, target, 0, layout.picture().h - 1);
}

}  // namespace quindora
