/*
 * Computes samples from a position counted up to a length. start sets both along with the phase
 * step, stop can only shorten the length, and render advances the position. The envelope depends
 * on position and length alone, so changing either reshapes the ramps.
 */
#include "backends/window/square_wave.h"

#include <algorithm>
#include <cmath>

namespace quindora {

SquareWave::SquareWave(int sampleRate)
    : rate_(std::max(sampleRate, 1)),
      ramp_(std::max(1, static_cast<int>(std::lround(kRampSeconds * rate_)))) {}

// The lower of the two slopes wins, so a short wave never reaches full level: with ramp_ 4 and
// length_ 6 the peak is 3/5.
double SquareWave::envelope(std::int64_t i) const {
  const double up = static_cast<double>(i + 1) / (ramp_ + 1);
  const double down = static_cast<double>(length_ - i) / (ramp_ + 1);
  return std::clamp(std::min(up, down), 0.0, 1.0);
}

void SquareWave::start(double hz, double seconds) {
  const std::int64_t samples = std::max<std::int64_t>(0, std::llround(seconds * rate_));
  if (samples == 0) {
    stop();
    return;
  }
  // Enter the new rise at the level now sounding, so there is no step.
  std::int64_t skip = 0;
  if (sounding() && !silent_) {
    const double level = envelope(position_);
    // Inverts the rising slope: with ramp_ 4, level 3/5 gives index 2.
    skip = std::clamp<std::int64_t>(static_cast<std::int64_t>(level * (ramp_ + 1)) - 1, 0, ramp_);
  }
  silent_ = !(hz > 0 && hz < rate_ / 2.0);
  step_ = silent_ ? 0 : hz / rate_;
  phase_ = 0;
  // The length grows by the samples skipped, so the requested duration still sounds in full.
  position_ = std::min(skip, samples / 2);
  length_ = samples + position_;
}

void SquareWave::stop() {
  if (!sounding()) return;
  // The fall ends where its slope meets the present level.
  const double level = silent_ ? 0.0 : envelope(position_);
  const auto rest = static_cast<std::int64_t>(std::floor(level * (ramp_ + 1)));
  length_ = std::min(length_, position_ + rest);
}

void SquareWave::render(std::int16_t* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!sounding() || silent_) {
      out[i] = 0;
      if (sounding()) ++position_;
      continue;
    }
    const double level = envelope(position_) * kAmplitude;
    out[i] = static_cast<std::int16_t>(std::lround(phase_ < 0.5 ? level : -level));
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    ++position_;
  }
}

}  // namespace quindora
