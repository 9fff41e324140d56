// The device side of the console, in two parts. Device: what the console
// uses, to show the screen, tell the time, sound the speaker and say where
// the program stands in reading the keyboard; it takes no input from it.
// Backend: a device as its host has it, which delivers the device's input
// to the program's driver (console/program_driver.h), one way, and wakes it
// when a slice of time has passed. Backends on a real clock share their
// input queue and pacing (backends/common/realtime_backend.h); those whose
// host blocks share its loop (backends/host/blocking_input.h); test
// doubles start from tests/support/null_backend.h or
// tests/support/forwarding_backend.h.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/key.h"
#include "console/screen_model.h"
#include "console/system_timer.h"

namespace quindora {

class ProgramDriver;

class Device {
 public:
  virtual ~Device() = default;

  // Show the screen. `changed` holds the pixel rows that changed since the
  // last call (the mark's cell may also have moved); a backend may repaint
  // more. The screen stays alive and is not changed during the call.
  virtual void present(const ScreenModel& screen, DirtySpan changed) = 0;

  // Seconds since midnight, advancing one clock tick at a time; 0 again at
  // midnight (after kClockSecondsPerDay).
  virtual double clockSeconds() = 0;

  // Now, in seconds on the monotonic clock the device stamps its input
  // events with (InputEvent::madeAt); a device that stamps none may keep 0.
  virtual double inputTime() { return 0.0; }

  // Start a square-wave tone of `hz` lasting `ticks` tone ticks
  // (kSecondsPerToneTick each); returns at once.
  virtual void startTone(double hz, double ticks) = 0;
  // True until the last tone started has had its length (or was stopped).
  virtual bool toneSounding() = 0;
  // The system bell (character 7); returns at once.
  virtual void bell() = 0;
  // Silences any tone or bell at once.
  virtual void stopSound() = 0;

  // Where the program stands in reading the keyboard, for a backend that
  // tells a screen reader what the screen says (the browser's): a line read
  // begins (its prompt is up), a line read has just ended (what the program
  // answers follows), or a single key is awaited. Given before the screen of
  // that moment is presented; keys typed into a line give none. Backends
  // without a screen reader ignore it.
  enum class Cue { LineRead, LineDone, KeyWait };
  virtual void cue(Cue) {}

  // The line being edited, for a backend whose screen reader reviews it
  // (the browser's text box holds it): its text, the characters before the
  // cursor, and whether a character typed replaces the one at the cursor
  // (insert mode off). Told when the line or its cursor changes; an empty
  // line once a read ends (Enter, Ctrl+Break) and whenever the program
  // throws type-ahead away, so that nothing dropped stays to be reviewed.
  // The text lives only during the call. Other backends ignore it.
  struct EditedLine {
    std::string_view text;  // UTF-8
    std::size_t cursor = 0;
    bool overtype = true;
  };
  virtual void editedLine(const EditedLine&) {}
};

class Backend : public Device {
 public:
  // Hosts `driver`, started, until its program has ended: hands it every
  // input event that has arrived before it lets the program go on (deliver,
  // then inputDelivered or sliceOver), and a slice of time when it waits for
  // one. A host that may block (the window, the terminal, the headless
  // backend) returns once the program has ended, or waits for nothing; the
  // page's returns at once and goes on from its event handlers and timers.
  virtual void drive(ProgramDriver& driver) = 0;

  // The program ends: restore the display found at start. May be called
  // more than once; after it nothing is shown or sounded.
  virtual void shutdown() = 0;
};

}  // namespace quindora
