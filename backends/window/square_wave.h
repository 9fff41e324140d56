// The speaker's voice: one square wave at a time, with short linear ramps at
// both ends so that starting and stopping do not click. Pure sample
// arithmetic; its owner serialises access (the audio callback runs on its
// own thread).
#pragma once

#include <cstdint>

#include "backends/common/speaker_sound.h"

namespace quindora {

class SquareWave {
 public:
  static constexpr int kAmplitude = static_cast<int>(kSpeakerLevel * 32767.0 + 0.5);
  static constexpr double kRampSeconds = kSpeakerRampSeconds;

  explicit SquareWave(int sampleRate);

  // Starts a wave of `hz` lasting `seconds`, replacing any other. A
  // frequency that cannot be reproduced sounds as silence of that length.
  // When a wave is sounding, the new one rises from its level.
  void start(double hz, double seconds);
  // Ends the wave within one ramp, falling from its present level.
  void stop();
  bool sounding() const { return position_ < length_; }

  // Writes the next `frames` mono samples; silence after the end.
  void render(std::int16_t* out, int frames);

  int sampleRate() const { return rate_; }
  int rampSamples() const { return ramp_; }
  // Samples of the wave now sounding (0 when none).
  std::int64_t length() const { return length_; }

 private:
  double envelope(std::int64_t i) const;

  int rate_;
  int ramp_;
  double step_ = 0;   // cycles a sample
  double phase_ = 0;  // 0..1
  bool silent_ = true;
  std::int64_t position_ = 0;
  std::int64_t length_ = 0;
};

}  // namespace quindora
