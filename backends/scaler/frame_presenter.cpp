#include "backends/scaler/frame_presenter.h"

#include <algorithm>
#include <cstddef>

namespace quindora {
namespace {

// More changed spans than this between two paints (a device that could not
// paint for a while) are joined into one.
constexpr std::size_t kMostPending = 6;

}  // namespace

void FramePresenter::take(const ScreenModel& screen, DirtySpan changed) {
  const PresentedFrame::Change change = frame_.take(screen, changed);
  if (change.resized) whole_ = true;
  if (whole_) {
    pending_.clear();
    return;
  }
  for (const DirtySpan& span : change.rows()) {
    if (!span.empty()) pending_.push_back(span);
  }
  if (pending_.size() > kMostPending) {
    DirtySpan joined = pending_.front();
    for (const DirtySpan& span : pending_) {
      joined.top = std::min(joined.top, span.top);
      joined.bottom = std::max(joined.bottom, span.bottom);
    }
    pending_.assign(1, joined);
  }
}

bool FramePresenter::fit(int width, int height) {
  const int sourceHeight = frame_.height() ? frame_.height() : kPictureHeight;
  if (width == layout_.outputWidth() && height == layout_.outputHeight() && sourceHeight == layout_.sourceHeight()) {
    return false;
  }
  layout_ = ScaleLayout(width, height, kPictureWidth, sourceHeight);
  whole_ = true;
  return true;
}

FramePresenter::Painted FramePresenter::paint(PixelTarget target, const PackedPalette& palette) {
  // A new screen height lays the picture out again on the same output.
  fit(layout_.outputWidth(), layout_.outputHeight());
  Painted painted;
  const int width = layout_.outputWidth();
  const int height = layout_.outputHeight();
  if (width <= 0 || height <= 0) return painted;
  if (whole_) {
    if (frame_.height()) {
      // Black around the picture; the picture itself is written once.
      drawWholeOutput(layout_, frame_.image(), palette, target);
    } else {
      for (int y = 0; y < height; ++y) {
        std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, width, palette[0]);
      }
    }
    whole_ = false;
    pending_.clear();
    painted.whole = true;
    painted.rects.push_back(PixelRect{0, 0, width, height});
    return painted;
  }
  const PixelRect& picture = layout_.picture();
  const IndexedImage image = frame_.image();
  for (const ScaleLayout::RowRange& rows : pictureRowsToPaint(layout_, pending_)) {
    scalePictureRows(layout_, image, palette, target, rows.first, rows.last);
    painted.rects.push_back(PixelRect{picture.x, picture.y + rows.first, picture.w, rows.last - rows.first + 1});
  }
  pending_.clear();
  return painted;
}

}  // namespace quindora
