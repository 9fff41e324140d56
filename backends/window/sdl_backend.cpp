#include "backends/window/sdl_backend.h"
#include "backends/window/window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/palette.h"
#include "backends/window/display_loss.h"
#include "backends/window/stale_wakeups.h"
#include "backends/window/sdl_keys.h"
#include "po/messages.h"

namespace quindora {
namespace {

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// True when the surface's pixels are 32-bit with 8-bit channels on byte
// boundaries, which the scaler writes and blends directly.
bool scalerWritesDirectly(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         f->Rshift % 8 == 0 && f->Gshift % 8 == 0 && f->Bshift % 8 == 0;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error) {
  return openOrExplain(std::unique_ptr<SdlBackend>(new SdlBackend()), error);
}

std::unique_ptr<Backend> openWindowBackend(std::string& error) { return SdlBackend::open(error); }

BackendCandidate windowCandidate() {
  // TRANSLATORS: %s is why the device before the window did not open.
  return {[](const std::string& failure) { return messageText(_("%s; using the window"), failure.c_str()); },
          &SdlBackend::absence, &openWindowBackend};
}

// Without a display named, SDL would try to take over the console's
// framebuffer; a video driver named (a test's, an expert's) goes as named.
std::optional<std::string> SdlBackend::absence() {
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return std::nullopt;
  return _("no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

// Unless told otherwise, only a desktop's display will do: left to itself
// SDL falls back to an invisible offscreen window, or takes over the
// console's framebuffer.
bool SdlBackend::startVideo(std::string& error) {
  if (std::getenv("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = oneLine(messageText(_("cannot open the window: %s"), SDL_GetError()));
    return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string reasons;
  for (const auto& [driver, display] : {std::pair{"x11", x11}, std::pair{"wayland", wayland}}) {
    if (!display) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    reasons += reasons.empty() ? "" : "; ";
    reasons += std::strcmp(driver, "x11") == 0
                   // TRANSLATORS: the display's name (":0"), then SDL's reason, as SDL gives it.
                   ? messageText(_("cannot open the window on the X display %s: %s"), display, SDL_GetError())
                   // TRANSLATORS: the display's name ("wayland-0"), then SDL's reason, as SDL gives it.
                   : messageText(_("cannot open the window on the Wayland display %s: %s"), display, SDL_GetError());
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  error = oneLine(reasons);
  return false;
}

bool SdlBackend::start(std::string& error) {
  // The window surface must be plain memory: with acceleration SDL hides a
  // GL renderer behind it, ten times the memory and the start-up time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Quindora");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!startVideo(error)) return false;
  videoStarted_ = true;
  endProgramOnDisplayLoss();
  ignoreStaleWakeups();
  hangup_.watch();

  SDL_Rect usable{0, 0, kPictureWidth, kPictureHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kPictureWidth, kPictureHeight};
  const int factor = wholeFactor(usable.w, usable.h);
  window_ = SDL_CreateWindow("Quindora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * factor, kPictureHeight * factor,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = oneLine(messageText(_("cannot open the window: %s"), SDL_GetError()));
    return false;
  }
  SDL_SetWindowMinimumSize(window_, std::min(kPictureWidth, usable.w), std::min(kPictureHeight, usable.h));
  // A driver without plain window memory (SDL 2's Wayland) has no surface
  // unless acceleration is on; say so rather than show nothing.
  if (!SDL_GetWindowSurface(window_)) {
    error = oneLine(messageText(_("cannot draw in the window: %s"), SDL_GetError()));
    return false;
  }

  // Only the keyboard and the window matter; the rest would only wake us.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                      SDL_KEYUP, SDL_TEXTEDITING, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();

  // Nothing is painted yet: the first present, which comes before the first
  // wait, paints the whole window. The speaker opens once that picture is up
  // (see openSpeaker).
  return true;
}

// Without a sound device SDL tries each sound server and ALSA, and before
// it gives up waits for its ALSA device watcher to wake from a nap of a
// tenth of a second: done after the first picture, so that the window
// does not wait for it. A tone asks for it too, should one come first.
void SdlBackend::openSpeaker() {
  if (speakerTried_ || shutDown_) return;
  speakerTried_ = true;
  std::string reason;
  if (!speaker_.open(reason)) {
    // TRANSLATORS: %s is SDL's or ALSA's reason, as they give it.
    const std::string line = messageText(_("no sound device (%s); running silently"), oneLine(reason).c_str());
    std::fprintf(stderr, "quindora: %s\n", line.c_str());
  }
}

SdlBackend::~SdlBackend() { shutdown(); }

void SdlBackend::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  hangup_.release();
  speaker_.close();
  if (staging_) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
  }
  surface_ = nullptr;
  if (window_) {
    SDL_StopTextInput();
    // Leaving fullscreen with the window gives the desktop back its mode.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoStarted_) {
    SDL_Quit();
    videoStarted_ = false;
  }
}

// --- Screen ---------------------------------------------------------------

void SdlBackend::present(const ScreenModel& screen, DirtySpan changed) {
  if (!window_) return;
  frame_.take(screen, changed);
  paint(false);
  openSpeaker();
}

SDL_Surface* SdlBackend::prepareSurface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->w <= 0 || s->h <= 0) return nullptr;
  if (frame_.fit(s->w, s->h) || s != surface_ || s->format->format != surfaceFormat_) {
    surface_ = s;
    surfaceFormat_ = s->format->format;
    if (staging_) {
      SDL_FreeSurface(staging_);
      staging_ = nullptr;
    }
    if (!scalerWritesDirectly(s->format)) {
      staging_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGB888);
      if (!staging_) return nullptr;
    }
    const SDL_PixelFormat* format = staging_ ? staging_->format : s->format;
    for (int k = 0; k < 16; ++k) {
      const Rgb c = paletteColour(k);
      palette_[static_cast<std::size_t>(k)] = SDL_MapRGB(format, c.r, c.g, c.b);
    }
    needFull_ = true;
  }
  return s;
}

void SdlBackend::paint(bool full) {
  SDL_Surface* surface = prepareSurface();
  if (!surface) return;
  if (full || needFull_) frame_.repaintAll();
  SDL_Surface* target = staging_ ? staging_ : surface;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const FramePresenter::Painted painted =
      frame_.paint(PixelTarget{static_cast<std::uint32_t*>(target->pixels), target->pitch / 4}, palette_);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  std::array<SDL_Rect, FramePresenter::kMostPending> rects{};
  int count = 0;
  for (const PixelRect& r : painted.rects()) {
    SDL_Rect& shown = rects[static_cast<std::size_t>(count++)];
    shown = SDL_Rect{r.x, r.y, r.w, r.h};
    if (staging_) {
      SDL_Rect to = shown;
      SDL_BlitSurface(staging_, &shown, surface, &to);
    }
  }
  if (painted.whole) {
    SDL_UpdateWindowSurface(window_);
    needFull_ = false;
    needPush_ = false;
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), count);
  }
}

void SdlBackend::refresh() {
  // Before the first present there is nothing to show, and that present
  // paints the whole window anyway.
  if (!window_ || frame_.height() == 0) return;
  if (needFull_) {
    paint(true);
  } else if (needPush_) {
    // The surface still holds the picture; the window only lost its copy.
    if (prepareSurface() && !needFull_) {
      SDL_UpdateWindowSurface(window_);
      needPush_ = false;
    } else {
      paint(true);
    }
  }
}

void SdlBackend::toggleFullscreen() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window_, 0);
    if (windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  } else {
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  needFull_ = true;
}

// --- Input ----------------------------------------------------------------

void SdlBackend::dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // One click on the close button gives both a window close and a quit.
      queueClose();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: queueClose(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: needPush_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: needFull_ = true; break;
        default: break;
      }
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (!event.adevice.iscapture && event.adevice.which == speaker_.device()) checkSpeaker();
      break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: {
      KeyTranslation keys = translateKeyEvent(event);
      if (keys.toggleFullscreen && window_) toggleFullscreen();
      for (const InputEvent& key : keys.input) queue(key);
      break;
    }
    default:
      break;
  }
}

void SdlBackend::drainDevice() {
  if (videoStarted_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatch(event);
    if (hangup_.take()) queueClose();
  }
  refresh();
}

void SdlBackend::waitForDevice(std::optional<std::chrono::milliseconds> timeout) {
  if (!videoStarted_) {
    if (timeout) SDL_Delay(static_cast<Uint32>(timeout->count()));
    return;
  }
  // Wakes at once for an event (a key, a repaint, the close button).
  SDL_Event event;
  if (timeout) {
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout->count()))) dispatch(event);
  } else if (SDL_WaitEvent(&event)) {
    dispatch(event);
  } else {
    SDL_Delay(10);  // an event queue error: retry, but never spin
  }
}

// --- Clock and speaker ----------------------------------------------------

bool SdlBackend::hasSound() {
  openSpeaker();
  return speaker_.isOpen();
}

void SdlBackend::checkSpeaker() {
  if (!speaker_.deviceLost()) return;
  std::fprintf(stderr, "quindora: %s\n", _("the sound device stopped working; running silently"));
  speaker_.close();
}

void SdlBackend::startTone(double hz, double ticks) {
  openSpeaker();
  checkSpeaker();
  speaker_.startTone(hz, ticks * kSecondsPerToneTick);
}

// Checked here above all: the console waits for a tone to end, and a lost
// device's tone would sound on for its whole length.
bool SdlBackend::toneSounding() {
  checkSpeaker();
  return speaker_.toneSounding();
}

void SdlBackend::bell() {
  openSpeaker();
  checkSpeaker();
  speaker_.bell();
}

void SdlBackend::stopSound() { speaker_.stop(); }

}  // namespace quindora
