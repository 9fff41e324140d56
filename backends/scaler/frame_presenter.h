// The console's frame as a pixel device shows it: the presented frame
// (presented_frame.h), its layout on the device's output, and what waits to
// be repainted. A present's changed rows are scaled into the device's own
// pixels, and the rectangles to show come back; the device only hands
// those to its display. The window and the browser both show their frame
// through it, so that they show the same pixels and repaint alike.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "backends/scaler/picture_rect.h"
#include "backends/scaler/presented_frame.h"
#include "backends/scaler/scaler.h"
#include "console/screen_model.h"

namespace quindora {

class FramePresenter {
 public:
  // Takes the console's screen and the rows it changed; what they change
  // waits for the next paint.
  void take(const ScreenModel& screen, DirtySpan changed);

  // The screen's height in pixels; 0 until the first take.
  int height() const { return frame_.height(); }

  // Lays the frame out on an output of width x height pixels (the screen's
  // 640x480 before the first take). True when the layout changed: then the
  // next paint is of the whole output.
  bool fit(int width, int height);
  const ScaleLayout& layout() const { return layout_; }

  // The next paint is of the whole output: the device lost its pixels, or
  // their format changed.
  void repaintAll() { whole_ = true; }

  // The changed spans kept between two paints; a device that could not
  // paint for longer repaints everything at the next.
  static constexpr std::size_t kMostPending = 6;

  // What a paint drew, as the output's rectangles to show. `whole`: all of
  // it, bars and picture (then rects() is the one rectangle of the output).
  struct Painted {
    bool whole = false;
    std::array<PixelRect, kMostPending> shown{};
    std::size_t count = 0;
    std::span<const PixelRect> rects() const { return {shown.data(), count}; }
  };
  // Draws what waits into `target`, the output's pixels at the size last
  // fitted, with `palette` (the device's colours 0 to 15); nothing when
  // nothing waits, nor before the first take (there is nothing to show,
  // and the first take repaints everything).
  Painted paint(PixelTarget target, const PackedPalette& palette);

 private:
  PresentedFrame frame_;
  ScaleLayout layout_;
  bool whole_ = true;
  // The source rows changed since the last paint.
  std::array<DirtySpan, kMostPending> pending_{};
  std::size_t pendingCount_ = 0;
};

}  // namespace quindora
