// The browser backend: the program compiled to WebAssembly, on a page's
// canvas, keyboard and Web Audio (web_device.js). The page is the program's
// host (drive): an input event, or the timer of a wait on the clock, calls
// resume, which delivers every event that has arrived and lets the program
// go on until it waits again; in between nothing runs. It never blocks, and
// has no wait to block in.
//
// Implemented:
//  [x] Screen: a canvas sized in device pixels, the picture in its largest
//      centred 4:3 rectangle, black around it, through the same presenter
//      as the window (backends/scaler); only changed rows drawn.
//  [x] F11 and Alt+Enter: full screen and back.
//  [x] Keys: the page's composed text (dead keys, compose, input methods,
//      virtual keyboards) to code page 860, anything outside it as a refused
//      key; Enter, Backspace, Tab, Esc, the editing keys, F1-F10, Ctrl+C,
//      Ctrl+Pause. The browser's own shortcuts stay the browser's.
//  [x] Clock: the browser's monotonic clock, anchored to the local time of
//      day at start (backends/common/tick_clock.h).
//  [x] Keys stamped with when they were pressed (a keydown's time stamp,
//      carried to the text it gives), so that keys a browser holds during a
//      blocking call and hands on later are dropped as typed ahead.
//  [x] Speaker: Web Audio square waves and the bell as the window sounds
//      them, from the learner's first key on; silent, with the same timing,
//      before it or without audio.
//  [x] A screen reader's live region: the rows that changed, as text, when
//      a line read begins, after it ends, and at each single-key wait.
//  [x] Taps: a tap brings up a phone's keyboard, and is the key the tutor
//      waits for where any key will do or Enter at "Tecle ENTER" (its
//      phase events tell the page where it waits).
//  [x] Composition: a word an input method composes shows as it grows, and
//      an Enter during it sends it; a paste of any length arrives whole.
//  [x] The reply box holds the line being edited, its cursor the box's
//      selection, for a screen reader to review; what is typed into it is
//      given to the line editor as keys, which alone edits the line.
//  [x] The cursor's row told to the page, which keeps it above a phone's
//      keyboard.
//  [x] The end: the last screen stays, and the page says the program ended,
//      with a way to start again (page.js). Closed (its host ends the run),
//      it leaves nothing on the page: listeners, audio, timers
//      (quindora_web_close).
// Not implemented:
//  [ ] The mouse: a click only keeps the keyboard's focus.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backends/common/realtime_backend.h"
#include "backends/common/row_announcer.h"
#include "backends/scaler/frame_presenter.h"
#include "backends/scaler/scaler.h"

namespace quindora {

class WebBackend final : public RealtimeBackend {
 public:
  void present(const ScreenModel& screen, DirtySpan changed) override;
  void startTone(double hz, double ticks) override;
  bool toneSounding() override;
  void bell() override;
  void stopSound() override;
  void cue(Cue cue) override;
  double inputTime() override;
  void editedLine(const EditedLine& line) override;
  void drive(ProgramDriver& driver) override;
  void shutdown() override;

  // The page's call: input has come, or the time asked for has passed.
  void resume();
  // The page's call for this backend: false once it is gone (a timer it
  // set may still fire).
  static bool isCurrent(const void* backend);

  static std::unique_ptr<WebBackend> open(std::string& error);
  // The page has no canvas#screen to draw on: nothing to say, as a page
  // without one is not ours.
  static std::optional<std::string> absence() { return std::nullopt; }
  ~WebBackend() override;

 private:
  WebBackend() = default;
  bool start(std::string& error) override;
  void drainDevice() override;
  bool soundPlaying() override;

  // Makes the layout fit the canvas; true when it changed, and then the
  // next paint is of everything.
  bool fitCanvas();
  // Scales what the presenter holds to paint (everything when `full`) and
  // shows it.
  void paint(bool full);
  // Tells the page the cursor's row when it moved to another.
  void tellCursor(const ScreenModel& screen);

  FramePresenter frame_;
  std::vector<std::uint32_t> pixels_;  // the canvas's, RGBA
  PackedPalette palette_{};

  // Nothing more to do until the page calls resume: after a new input
  // event, or `timeout` from now.
  void idle(std::optional<std::chrono::milliseconds> timeout);

  RowAnnouncer announcer_;
  std::string eventKey_;  // the page's last event's key, its room kept
  int cursorTop_ = -1;    // the cursor's row last told: its top pixel row
  int cursorOf_ = 0;      // and the picture's height then
  bool shutDown_ = false;
  ProgramDriver* driver_ = nullptr;
  bool driving_ = false;  // resume is running: the page's call waits its turn
  std::optional<std::chrono::steady_clock::time_point> sliceEnd_;
};

}  // namespace quindora
