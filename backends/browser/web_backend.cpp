#include "backends/browser/web_backend.h"
#include "backends/browser/browser.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "console/palette.h"
#include "backends/common/clock_reading.h"
#include "backends/common/speaker_sound.h"
#include "console/system_timer.h"
#include "backends/common/typed_text.h"
#include "backends/browser/web_device.h"
#include "backends/browser/web_keys.h"
#include "console/program_driver.h"

namespace quindora {
namespace {

// The backend on the page now: the page's calls for another are old timers.
const WebBackend* currentBackend = nullptr;

// Canvas pixels as the browser stores them: R, G, B, A in memory order.
std::uint32_t rgba(Rgb c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | 0xFF000000u;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::open(std::string& error) {
  return openOrExplain(std::unique_ptr<WebBackend>(new WebBackend()), error);
}

BackendCandidate browserCandidate() {
  return {[](const std::string& failure) { return failure + "; using the browser"; }, &WebBackend::absence,
          [](std::string& error) -> std::unique_ptr<Backend> { return WebBackend::open(error); }};
}

bool WebBackend::start(std::string& error) {
  if (!quindora_web_start()) {
    error = "the page handed the device no canvas to draw on";
    return false;
  }
  for (int k = 0; k < 16; ++k) palette_[static_cast<std::size_t>(k)] = rgba(paletteColour(k));
  currentBackend = this;
  return true;
}

bool WebBackend::isCurrent(const void* backend) { return backend && backend == currentBackend; }

WebBackend::~WebBackend() {
  shutdown();
  if (currentBackend == this) currentBackend = nullptr;
}

void WebBackend::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  quindora_web_stop_sound();
  // The page's line about the end (told before this) may take room from
  // the canvas: the last screen is shown again at the size left.
  if (frame_.height()) paint(true);
  // Then the device stops listening, sounding and timing.
  quindora_web_close();
}

// --- Screen ---------------------------------------------------------------

void WebBackend::present(const ScreenModel& screen, DirtySpan changed) {
  if (shutDown_) return;
  frame_.take(screen, changed);
  announcer_.see(screen);
  paint(false);
  tellCursor(screen);
}

void WebBackend::tellCursor(const ScreenModel& screen) {
  const int top = (screen.cursorRow() - 1) * screen.cellHeight();
  const int bottom = top + screen.cellHeight() - 1;
  if (top == cursorTop_ && screen.height() == cursorOf_) return;
  cursorTop_ = top;
  cursorOf_ = screen.height();
  quindora_web_cursor(top, bottom, screen.height());
}

bool WebBackend::fitCanvas() {
  int width = 0;
  int height = 0;
  quindora_web_canvas_size(&width, &height);
  if (!frame_.fit(width, height)) return false;
  pixels_.assign(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)), palette_[0]);
  return true;
}

void WebBackend::paint(bool full) {
  if (frame_.height() == 0) return;  // the first present paints everything
  fitCanvas();
  if (full) frame_.repaintAll();
  const int width = frame_.layout().outputWidth();
  const int height = frame_.layout().outputHeight();
  const FramePresenter::Painted painted = frame_.paint(PixelTarget{pixels_.data(), width}, palette_);
  for (const PixelRect& r : painted.rects()) {
    quindora_web_paint(pixels_.data(), width, height, r.x, r.y, r.w, r.h);
  }
}

// --- Input ----------------------------------------------------------------

void WebBackend::drainDevice() {
  // Room for the longest key the page has sent yet: a paste comes as one
  // text, however long (the line editor keeps to its own limit).
  std::string& key = eventKey_;
  char code[32];
  int modifiers = 0;
  double madeAt = 0;
  for (;;) {
    const int size = quindora_web_next_key_size();
    if (size <= 0) break;
    if (key.size() < static_cast<std::size_t>(size)) key.resize(static_cast<std::size_t>(size));
    const auto kind = static_cast<WebEventKind>(
        quindora_web_next_event(key.data(), static_cast<int>(key.size()), code, sizeof code, &modifiers, &madeAt));
    if (kind == WebEventKind::None) break;
    if (shutDown_) continue;
    // Every key of one event of the page's was made when it was.
    const auto give = [this, at = std::isfinite(madeAt) ? std::optional<double>(madeAt / 1000.0) : std::nullopt](
                           InputEvent event) {
      event.madeAt = at;
      queue(event);
    };
    switch (kind) {
      case WebEventKind::KeyDown: {
        const KeyTranslation keys = translateWebKey(key.c_str(), code, static_cast<unsigned>(modifiers));
        if (keys.toggleFullscreen) quindora_web_toggle_fullscreen();
        for (const InputEvent& event : keys.input) give(event);
        break;
      }
      case WebEventKind::Text:
        for (const InputEvent& event : typedText(key.c_str())) give(event);
        break;
      case WebEventKind::Resize:
        // The canvas changed size: all of it again, at once. (The browser
        // also tells the size it started with.)
        if (frame_.height() && fitCanvas()) paint(true);
        break;
      case WebEventKind::Edit:
        for (const InputEvent& event : translateWebEdit(key.c_str())) give(event);
        break;
      case WebEventKind::None:
        break;
    }
  }
}

// performance.now(), the clock of the page's event time stamps.
double WebBackend::inputTime() { return emscripten_get_now() / 1000.0; }

void WebBackend::cue(Cue) { announcer_.cue(); }

void WebBackend::editedLine(const EditedLine& line) {
  if (shutDown_) return;
  quindora_web_line(line.text.data(), static_cast<int>(line.text.size()), static_cast<int>(line.cursor),
                    line.overtype ? 1 : 0);
}

void WebBackend::drive(ProgramDriver& driver) {
  driver_ = &driver;
  resume();
}

void WebBackend::resume() {
  if (driving_ || !driver_) return;
  driving_ = true;
  for (;;) {
    // Everything that has arrived reaches the program before it goes on.
    const int delivered = deliverArrived(*driver_);
    const ProgramWait wait = driver_->waiting();
    if (wait == ProgramWait::Event) {
      if (delivered == 0) {
        idle(std::nullopt);
        break;
      }
      driver_->inputDelivered();
      continue;
    }
    if (wait == ProgramWait::Slice) {
      // As a blocking host's slice: input that comes meanwhile is delivered
      // and held, and does not cut the slice short.
      const auto now = steadyClockNow();
      if (!sliceEnd_) sliceEnd_ = now + sliceLength();
      if (now < *sliceEnd_) {
        idle(std::chrono::ceil<std::chrono::milliseconds>(*sliceEnd_ - now));
        break;
      }
      sliceEnd_.reset();
      driver_->sliceOver();
      continue;
    }
    driver_ = nullptr;  // the program has ended
    break;
  }
  driving_ = false;
}

void WebBackend::idle(std::optional<std::chrono::milliseconds> timeout) {
  // Every cue is told at the next wait, when its screen is up: a line read's
  // prompt, a single key's screen, or what the program answered a line with.
  if (const std::optional<std::string> text = announcer_.atWait()) quindora_web_announce(text->c_str());
  quindora_web_idle(timeout ? static_cast<int>(std::min<std::chrono::milliseconds::rep>(timeout->count(), 1 << 30)) : -1,
                    this);
}

// --- Speaker --------------------------------------------------------------

void WebBackend::startTone(double hz, double ticks) {
  quindora_web_sound(hz, ticks * kSecondsPerToneTick, kSpeakerLevel, kSpeakerRampSeconds, 0);
}

bool WebBackend::toneSounding() { return quindora_web_sounding(1) != 0; }

void WebBackend::bell() { quindora_web_sound(kBellHz, kBellSeconds, kSpeakerLevel, kSpeakerRampSeconds, 1); }

void WebBackend::stopSound() { quindora_web_stop_sound(); }

bool WebBackend::soundPlaying() { return quindora_web_sounding(0) != 0; }

}  // namespace quindora

// The page calls this from its input handlers and timers (web_device.js).
extern "C" EMSCRIPTEN_KEEPALIVE void quindora_web_resume(void* backend) {
  if (quindora::WebBackend::isCurrent(backend)) static_cast<quindora::WebBackend*>(backend)->resume();
}
