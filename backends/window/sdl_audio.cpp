/*
 * Plays one square wave at a time through an SDL device, whose audio thread pulls the samples by
 * calling fill. The methods that start, stop or query a sound take the device lock around wave_
 * and voice_, so they never overlap with a running fill.
 */
#include "backends/window/sdl_audio.h"

#include "backends/window/quiet_alsa.h"
#include "backends/common/speaker_sound.h"

namespace quindora {

bool SdlSpeaker::open(std::string& reason) {
  if (device_) return true;
  silenceAlsaDiagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlSpeaker::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The device may prefer its own rate; the wave is rendered at whatever it is.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    reason = SDL_GetError();
    // Undone here, so that a failed open leaves nothing for close and can be tried again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  // fill uses wave_ unchecked. SDL opens a device paused, so the wave must exist before the next
  // line starts the callbacks.
  wave_.emplace(have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlSpeaker::deviceLost() const {
  // SDL reports an id of 0 as stopped too; the first test keeps a closed speaker from counting as
  // lost.
  return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlSpeaker::close() {
  if (device_) {
    // Let a stopped wave finish its fall rather than cut it mid-swing; a
    // lost device plays nothing to cut.
    if (!deviceLost()) {
      stop();
      // Waits at most 10 times 3 ms, nearly three buffers of 10.7 ms.
      for (int i = 0; i < 10 && sounding(); ++i) SDL_Delay(3);
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
  // Dropped only after the device is closed, when fill can no longer run.
  wave_.reset();
}

void SDLCALL SdlSpeaker::fill(void* self, Uint8* stream, int bytes) {
  // SDL holds the device lock while it calls us.
  auto* speaker = static_cast<SdlSpeaker*>(self);
  // Bytes become 16-bit mono samples: 1024 bytes are 512.
  speaker->wave_->render(reinterpret_cast<std::int16_t*>(stream),
                         bytes / static_cast<int>(sizeof(std::int16_t)));
}

void SdlSpeaker::play(double hz, double seconds, Voice voice) {
  if (!device_) return;
  // Wave and voice change under one lock, so that sounding never pairs a new wave with the old
  // voice.
  SDL_LockAudioDevice(device_);
  wave_->start(hz, seconds);
  voice_ = voice;
  SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::startTone(double hz, double seconds) { play(hz, seconds, Voice::Tone); }

void SdlSpeaker::bell() { play(kBellHz, kBellSeconds, Voice::Bell); }

void SdlSpeaker::stop() {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  wave_->stop();
  SDL_UnlockAudioDevice(device_);
}

bool SdlSpeaker::toneSounding() { return sounding(Voice::Tone); }

bool SdlSpeaker::sounding() { return sounding(std::nullopt); }

bool SdlSpeaker::sounding(std::optional<Voice> voice) {
  if (!device_) return false;
  SDL_LockAudioDevice(device_);
  // voice_ keeps its value after the wave ends, so the wave is asked first. During a bell,
  // toneSounding gives false and the public sounding true.
  const bool result = wave_->sounding() && (!voice || voice_ == *voice);
  SDL_UnlockAudioDevice(device_);
  return result;
}

}  // namespace quindora
