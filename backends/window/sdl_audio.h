// The PC speaker through SDL audio: a small buffer so that a tone starts
// within a few milliseconds, one square-wave voice handed to the audio
// thread under SDL's device lock.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "backends/window/square_wave.h"

namespace quindora {

class SdlSpeaker {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 512;  // 10.7 ms at 48000 Hz

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { close(); }

  // Opens the default output device; false, with the reason, when there is
  // none. Until opened everything below is silent and does nothing.
  bool open(std::string& reason);
  void close();
  bool isOpen() const { return device_ != 0; }
  // True when the open device has stopped for good (unplugged, its driver
  // failed). SDL goes on calling back as if it played, into nothing.
  bool deviceLost() const;
  // The device's id, as SDL_AUDIODEVICEREMOVED names it; 0 when closed.
  SDL_AudioDeviceID device() const { return device_; }

  void startTone(double hz, double seconds);
  bool toneSounding();
  void bell();
  void stop();
  // Whatever is sounding, tone or bell.
  bool sounding();

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);

  enum class Voice { Tone, Bell };
  void play(double hz, double seconds, Voice voice);
  // Sounding at all, or (given a voice) sounding that voice.
  bool sounding(std::optional<Voice> voice);
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
  std::optional<SquareWave> wave_;  // touched under the device lock only
  Voice voice_ = Voice::Tone;
};

}  // namespace quindora
