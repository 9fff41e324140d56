// The device side of the console: what a backend (window, terminal, headless
// test rig) implements so that the console can show the screen, read keys,
// tell the time and sound the speaker.
#pragma once

#include <optional>

#include "console/key.h"
#include "console/screen_model.h"
#include "console/system_timer.h"

namespace quindora {

class Backend {
 public:
  virtual ~Backend() = default;

  // Show the screen. `changed` holds the pixel rows that changed since the
  // last call (the mark's cell may also have moved); a backend may repaint more.
  virtual void present(const ScreenModel& screen, DirtySpan changed) = 0;

  // Block until input arrives. Never spins.
  virtual InputEvent waitEvent() = 0;
  // Input that has already arrived, without waiting.
  virtual std::optional<InputEvent> pollEvent() = 0;
  // Sleep a few milliseconds, keeping the device responsive; input arriving
  // meanwhile is held for pollEvent.
  virtual void sleepSlice() = 0;

  // Seconds since midnight, advancing one clock tick at a time; 0 again at
  // midnight (after kClockSecondsPerDay).
  virtual double clockSeconds() = 0;

  // Start a square-wave tone of `hz` lasting `ticks` tone ticks; returns at once.
  virtual void startTone(double hz, double ticks) = 0;
  virtual bool toneSounding() = 0;
  // The system bell (character 7).
  virtual void bell() = 0;
  virtual void stopSound() = 0;

  // The program ends: restore the display found at start.
  virtual void shutdown() = 0;
};

}  // namespace quindora
