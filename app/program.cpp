#include "app/program.h"

#include <cstdio>
#include <string>

#include "po/messages.h"

namespace quindora {

Program::Program(Backend& backend, const ProgramMaker& maker, TutorObserver* observer)
    : backend_(backend),
      observer_(observer),
      console_(std::make_unique<Console>(backend)),
      driver_(*console_, maker(*console_), this) {}

void Program::run() {
  driver_.start();
  if (!driver_.ended()) backend_.drive(driver_);
}

void Program::reportShown() {
  if (observer_) observer_->phaseEntered(TutorPhase::LastKey);
}

void Program::programEnded(const ProgramOutcome& outcome) {
  // The page says the program ended in the room the canvas gives up; the
  // backend's last screen is shown at the size left.
  if (observer_) observer_->ended(outcome.reason);
  backend_.shutdown();
}

ProgramOutcome runProgram(Backend& backend, const ProgramMaker& maker, TutorObserver* observer) {
  Program program(backend, maker, observer);
  program.run();
  if (!program.ended()) {
    // Waiting for nothing and not ended cannot be: end rather than spin,
    // and say so once the display (or the terminal) is back as it was
    // found, so that the line is there to read after the program.
    program.driver().stop(ProgramOutcome{1, EndReason::InternalError});
    backend.shutdown();
    // (fputs, not fprintf: printf would bring its floating-point half into
    // the browser's wasm.)
    std::fputs((std::string("quindora: ") + _("stopped by an internal error: the program waits for nothing") + "\n").c_str(),
               stderr);
  }
  return program.outcome();
}

}  // namespace quindora
