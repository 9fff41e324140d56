// The host of a backend whose waits may block (the window, the terminal,
// the headless backend): it sleeps on the device until what the program
// waits for has come, hands the driver every event that has arrived, and
// then lets the program go on. The device's waits are for this host only;
// the console never sees them.
#pragma once

#include <optional>

#include "console/key.h"
#include "console/program_driver.h"

namespace quindora {

class BlockingInput {
 public:
  virtual ~BlockingInput() = default;

  // Block until input arrives and return the oldest. Never spins. A device
  // that can give no more input (the window closed, the terminal gone)
  // returns Close; scripted input that has run out returns EndOfInput.
  virtual InputEvent waitEvent() = 0;
  // The oldest input that has already arrived, without waiting.
  virtual std::optional<InputEvent> pollEvent() = 0;
  // Let a little time pass, for a program that waits on the clock or for a
  // tone to end: on a real clock, until the clock's next tick (at most one
  // tick, 55 ms), or about 5 ms while a sound plays, so that its end is seen
  // at once. The device stays responsive meanwhile (repaints, the close
  // button), and input arriving is held for pollEvent; it does not cut the
  // sleep short. A virtual clock may return at once.
  virtual void sleepSlice() = 0;
};

// Gives `driver` what it waits for once: the next input (and everything
// else that has arrived with it), or a slice of time (and what arrived
// meanwhile). False when it waits for nothing (it has ended).
bool driveOneWait(BlockingInput& input, ProgramDriver& driver);

// Gives `driver` what it waits for until it waits for nothing.
void driveBlocking(BlockingInput& input, ProgramDriver& driver);

}  // namespace quindora
