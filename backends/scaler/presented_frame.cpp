/*
 * Keeps a copy of the screen's colour numbers and the mark's box, and works out which rows must be
 * scaled again. The mark is never written into the copy: it is only a box handed out with the
 * image, so moving it costs a repaint of its old and new rows but no copying. The spans a take
 * reports are in source rows; pictureRowsToPaint turns them into sorted, separate rows of the
 * picture.
 */
#include "backends/scaler/presented_frame.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "console/glyphs/glyph_cell.h"

namespace quindora {
namespace {

bool sameBox(const IndexedImage::Box& a, const IndexedImage::Box& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

DirtySpan rowsOf(const IndexedImage::Box& box) {
  // A box's ends are exclusive, a span's bottom is inclusive: y0 16, y1 32 gives rows 16 to 31.
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return DirtySpan{};
  return DirtySpan{box.y0, box.y1 - 1};
}

// The mark's cell in pixels; empty when there is no mark or it is off screen.
IndexedImage::Box markBox(const ScreenModel& screen) {
  const std::optional<Cell> cell = screen.mark();
  if (!cell || cell->row < 1 || cell->row > screen.rows() || cell->column < 1 ||
      cell->column > ScreenModel::kColumns) {
    return {};
  }
  const int x0 = (cell->column - 1) * kCellWidth;
  const int y0 = (cell->row - 1) * screen.cellHeight();
  return {x0, y0, x0 + kCellWidth, y0 + screen.cellHeight()};
}

}  // namespace

PresentedFrame::Change PresentedFrame::take(const ScreenModel& screen, DirtySpan changed) {
  const int height = screen.height();
  const auto copyRows = [&](int top, int bottom) {
    for (int y = std::max(top, 0); y <= std::min(bottom, height - 1); ++y) {
      std::memcpy(&pixels_[static_cast<std::size_t>(y) * ScreenModel::kWidth], screen.pixelRow(y),
                  ScreenModel::kWidth);
    }
  };
  Change change;
  // Rows kept from another height are stale, so everything is copied, whatever `changed` says.
  if (height != height_) {
    height_ = height;
    copyRows(0, height - 1);
    change.resized = true;
  } else if (!changed.empty()) {
    copyRows(changed.top, changed.bottom);
  }
  const IndexedImage::Box mark = markBox(screen);
  change.spans[0] = changed;
  change.spans[1] = rowsOf(mark_);
  change.spans[2] = rowsOf(mark);
  // Compared before mark_ is overwritten below. With three spans, either mark span may be empty,
  // so readers must skip those.
  change.count = sameBox(mark, mark_) ? 1 : 3;
  mark_ = mark;
  return change;
}

std::vector<ScaleLayout::RowRange> pictureRowsToPaint(const ScaleLayout& layout, std::span<const DirtySpan> spans) {
  std::vector<ScaleLayout::RowRange> ranges;
  for (const DirtySpan& span : spans) {
    if (span.empty()) continue;
    const auto r = layout.pictureRows(std::max(span.top, 0), std::min(span.bottom, layout.sourceHeight() - 1));
    if (r.first <= r.last) ranges.push_back(r);
  }
  // By their first row. An insertion sort: there are three spans at most,
  // and std::sort's code would be 3 KB of the browser edition's wasm.
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    for (std::size_t j = i; j > 0 && ranges[j].first < ranges[j - 1].first; --j) std::swap(ranges[j], ranges[j - 1]);
  }
  std::vector<ScaleLayout::RowRange> merged;
  for (const auto& r : ranges) {
    // Last rows are inclusive, hence the + 1: 0..4 and 5..9 become 0..9, while 0..4 and 6..9 stay
    // apart.
    if (!merged.empty() && r.first <= merged.back().last + 1) {
      // The later range may end inside the earlier one: 0..9 then 2..5 must keep 9.
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

}  // namespace quindora
