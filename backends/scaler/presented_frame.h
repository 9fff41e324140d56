// The picture as a pixel backend last presented it: the screen's colour
// numbers and the editing mark's cell, and which rows of the output a
// present must scale again. The presenter (frame_presenter.h) keeps one for
// the window and for the browser, so that they show the same picture and
// repaint alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backends/scaler/scaler.h"
#include "console/screen_model.h"

namespace quindora {

class PresentedFrame {
 public:
  // The source rows a present changed: the screen's changed rows, and the
  // mark's old and new cell when it moved. `resized`: the screen changed
  // size (or this is the first present), and all must be painted.
  struct Change {
    bool resized = false;
    DirtySpan spans[3];
    int count = 0;
    std::span<const DirtySpan> rows() const { return {spans, static_cast<std::size_t>(count)}; }
  };
  Change take(const ScreenModel& screen, DirtySpan changed);

  // 0 until the first present.
  int height() const { return height_; }
  // The colour numbers, the mark shown inverted.
  IndexedImage image() const { return IndexedImage{pixels_.data(), ScreenModel::kWidth, mark_}; }

 private:
  std::vector<std::uint8_t> pixels_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(ScreenModel::kWidth) * ScreenModel::kMaxHeight);
  int height_ = 0;
  IndexedImage::Box mark_;
};

// The picture rows (from the picture's top) that show the source rows of
// `spans`, in order, overlapping and touching ranges merged.
std::vector<ScaleLayout::RowRange> pictureRowsToPaint(const ScaleLayout& layout, std::span<const DirtySpan> spans);

}  // namespace quindora
