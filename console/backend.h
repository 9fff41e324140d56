// The device side of the console: what a backend (window, terminal, headless
// test rig) implements so that the console can show the screen, read keys,
// tell the time and sound the speaker. Backends on a real clock share their
// input queue and pacing (backends/common/realtime_backend.h); test doubles start from
// tests/support/null_backend.h or tests/support/forwarding_backend.h.
#pragma once

#include <optional>

#include "console/key.h"
#include "console/screen_model.h"
#include "console/system_timer.h"

namespace quindora {

// What a program waits for; its host gets it from the device. Event: the
// next input event; Slice: a slice of time (Backend::sleepSlice); None: it
// runs, or has ended.
enum class ProgramWait { None, Event, Slice };

// A program as its host's loop drives it: the host looks at what it waits
// for, and hands that over.
class DrivenProgram {
 public:
  virtual ~DrivenProgram() = default;
  // None once the program has ended.
  virtual ProgramWait waiting() const = 0;
  virtual void feed(InputEvent event) = 0;
  virtual void sliceOver() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Show the screen. `changed` holds the pixel rows that changed since the
  // last call (the mark's cell may also have moved); a backend may repaint
  // more. The screen stays alive and is not changed during the call.
  virtual void present(const ScreenModel& screen, DirtySpan changed) = 0;

  // Block until input arrives and return the oldest. Never spins. A device
  // that can give no more input (the window closed, the terminal gone)
  // returns Close; scripted input that has run out returns EndOfInput.
  virtual InputEvent waitEvent() = 0;
  // The oldest input that has already arrived, without waiting.
  virtual std::optional<InputEvent> pollEvent() = 0;
  // Let a little time pass, for a caller that waits on the clock or for a
  // tone to end and calls this in a loop: on a real clock, until the
  // clock's next tick (at most one tick, 55 ms), or about 5 ms while a
  // sound plays, so that its end is seen at once. The device stays
  // responsive meanwhile (repaints, the close button), and input arriving
  // is held for pollEvent; it does not cut the sleep short. A virtual
  // clock may return at once.
  virtual void sleepSlice() = 0;

  // Seconds since midnight, advancing one clock tick at a time; 0 again at
  // midnight (after kClockSecondsPerDay).
  virtual double clockSeconds() = 0;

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

  // A device with a loop of its own (the browser's page) drives `program`
  // from its event handlers and timers: it returns true at once, and the
  // device resumes the program whenever what it waits for has come, until
  // it has ended. Other backends return false, and their host blocks on
  // waitEvent and sleepSlice.
  virtual bool drive(DrivenProgram& program) {
    (void)program;
    return false;
  }

  // The program ends: restore the display found at start. May be called
  // more than once; after it nothing is shown or sounded.
  virtual void shutdown() = 0;
};

}  // namespace quindora
