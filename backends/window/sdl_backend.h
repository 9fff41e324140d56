// The window backend, on SDL2: the program's default display, keyboard,
// clock and speaker.
//
// Implemented:
//  [x] Screen: opens at 640x480 times the largest whole factor that fits
//      the desktop; in every state (opened, resized, maximised, full screen)
//      the picture fills the largest centred 4:3 rectangle of the window's
//      pixels (HiDPI), black around it, through the area filter of
//      backends/scaler (a whole factor is plain pixel repetition).
//  [x] 640x200 at the same 4:3 shape and size: its rows a whole prescale,
//      then a smooth final scale (at most one blended line per edge).
//  [x] The line editor's mark, shown inverted over the pixels.
//  [x] F11 and Alt+Enter: borderless desktop fullscreen and back to the
//      window's size.
//  [x] Presents through the window surface with our own scaler (no SDL
//      renderer, framebuffer acceleration off), scaling and updating only
//      the rows that changed.
//  [x] Keys: text input (dead keys, compose, input methods) to code page 860,
//      anything outside it as a refused key; Enter, Backspace, Tab, Esc, the
//      editing keys, F1-F10, Ctrl+letter, Ctrl+C, Ctrl+Break.
//  [x] The close button as Close, also during pauses; repaints while waiting.
//  [x] Clock: monotonic, anchored to the local time of day at start.
//  [x] Speaker: square-wave tones and the bell, without clicks; silent,
//      after one warning line, when there is no audio device or when it
//      fails while the program runs.
//  [x] SIGHUP, SIGINT and SIGTERM end the program as the close button does.
//  [x] The X server lost: one line saying so, and status 1.
// Not implemented:
//  [ ] Mouse: the program reads only the keyboard.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/common/realtime_backend.h"
#include "backends/scaler/frame_presenter.h"
#include "backends/scaler/scaler.h"
#include "backends/window/hangup_signal.h"
#include "backends/window/sdl_audio.h"

namespace quindora {

class SdlBackend final : public BlockingRealtimeBackend {
 public:
  void present(const ScreenModel& screen, DirtySpan changed) override;
  void startTone(double hz, double ticks) override;
  bool toneSounding() override;
  void bell() override;
  void stopSound() override;
  void shutdown() override;

  // For tests and diagnostics: the window (nullptr after shutdown) and
  // whether sound is on (opening the speaker if nothing has yet).
  SDL_Window* window() const { return window_; }
  bool hasSound();

  // The window, or nullptr with a one-line reason when there is no
  // graphical display or the window cannot be opened.
  static std::unique_ptr<SdlBackend> open(std::string& error);
  // Why there is no graphical display to open a window on, or nullopt.
  static std::optional<std::string> absence();
  ~SdlBackend() override;

 private:
  SdlBackend() = default;
  bool start(std::string& error) override;
  bool startVideo(std::string& error);

  // Input: SDL's events, the hang-up signal and the repaints they ask for.
  void drainDevice() override;
  void waitForDevice(std::optional<std::chrono::milliseconds> timeout) override;
  bool deviceOpen() const override { return window_ != nullptr; }
  bool soundPlaying() override { return speaker_.sounding(); }
  void dispatch(const SDL_Event& event);
  void toggleFullscreen();
  // A sound device that stopped: one warning, then silence.
  void openSpeaker();
  void checkSpeaker();

  // Repaints what an expose or a resize asked for.
  void refresh();
  // Makes the layout fit the window surface; nullptr when there is none.
  SDL_Surface* prepareSurface();
  // Scales what the presenter holds to paint (all of it when `full`) and
  // shows it.
  void paint(bool full);

  SDL_Window* window_ = nullptr;
  bool videoStarted_ = false;
  bool shutDown_ = false;
  bool speakerTried_ = false;

  FramePresenter frame_;
  SDL_Surface* surface_ = nullptr;        // the window's, as last seen
  Uint32 surfaceFormat_ = 0;
  SDL_Surface* staging_ = nullptr;        // when the window's pixels are not 8-bit RGB
  PackedPalette palette_{};
  bool needFull_ = true;
  bool needPush_ = false;

  int windowedWidth_ = 0;
  int windowedHeight_ = 0;

  SdlSpeaker speaker_;
  HangupSignal hangup_;
};

// The window backend behind the console's interface; nullptr, with a
// one-line reason, when it cannot be opened.
std::unique_ptr<Backend> openWindowBackend(std::string& error);

}  // namespace quindora
