#include "backends/scaler/frame_presenter.h"

namespace quindora {

void FramePresenter::take(const ScreenModel& screen, DirtySpan changed) {
  const PresentedFrame::Change change = frame_.take(screen, changed);
  if (change.resized) whole_ = true;
  if (whole_) {
    pendingCount_ = 0;
    return;
  }
  for (const DirtySpan& span : change.rows()) {
    if (span.empty()) continue;
    if (pendingCount_ == kMostPending) {
      // The device has not painted for a while: all of it, when it does.
      whole_ = true;
      pendingCount_ = 0;
      return;
    }
    pending_[pendingCount_++] = span;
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
  if (frame_.height() == 0 || width <= 0 || height <= 0) return painted;
  if (whole_) {
    // Black around the picture; the picture itself is written once.
    drawWholeOutput(layout_, frame_.image(), palette, target);
    whole_ = false;
    pendingCount_ = 0;
    painted.whole = true;
    painted.shown[0] = PixelRect{0, 0, width, height};
    painted.count = 1;
    return painted;
  }
  const PixelRect& picture = layout_.picture();
  const IndexedImage image = frame_.image();
  // Merged, the ranges are never more than the spans.
  for (const ScaleLayout::RowRange& rows : pictureRowsToPaint(layout_, {pending_.data(), pendingCount_})) {
    scalePictureRows(layout_, image, palette, target, rows.first, rows.last);
    painted.shown[painted.count++] =
        PixelRect{picture.x, picture.y + rows.first, picture.w, rows.last - rows.first + 1};
  }
  pendingCount_ = 0;
  return painted;
}

}  // namespace quindora
