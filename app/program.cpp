#include "app/program.h"

#include <cstdio>
#include <exception>

#include "po/messages.h"

namespace quindora {

Program::Program(Backend& backend, const ProgramMaker& maker, TutorObserver* observer)
    : backend_(backend),
      observer_(observer),
      console_(std::make_unique<Console>(backend)),
      run_(*console_, maker(*console_)) {}

template <class Step>
void Program::guard(Step step) {
  if (ended_) return;
  const char* what = nullptr;
  try {
    step();
    if (observer_ && run_.reportUp() && !toldReport_) {
      toldReport_ = true;
      observer_->phaseEntered(TutorPhase::LastKey);
    }
    if (run_.ended()) finish({run_.end().status, run_.end().reason});
    return;
  } catch (const std::exception& error) {
    finish({1, EndReason::InternalError});
    what = error.what();
    // Said once the display (or the terminal) is back as it was found, so
    // that the line is there to read after the program.
    std::fprintf(stderr, "quindora: %s\n", messageText(_("stopped by an internal error: %s"), what).c_str());
  } catch (...) {
    finish({1, EndReason::InternalError});
    std::fprintf(stderr, "quindora: %s\n", _("stopped by an internal error: an exception of unknown type"));
  }
}

void Program::start() {
  guard([this] { run_.start(); });
}

void Program::feed(InputEvent event) {
  guard([&] { run_.feed(event); });
}

void Program::sliceOver() {
  guard([this] { run_.sliceOver(); });
}

void Program::finish(ProgramOutcome outcome) {
  ended_ = true;
  outcome_ = outcome;
  backend_.shutdown();
  if (observer_) observer_->ended(outcome.reason);
}

ProgramOutcome runProgram(Backend& backend, const ProgramMaker& maker, TutorObserver* observer) {
  Program program(backend, maker, observer);
  program.start();
  driveBlocking(backend, program);
  if (!program.ended()) {
    // Waiting for nothing and not ended cannot be: end rather than spin.
    std::fprintf(stderr, "quindora: %s\n", _("stopped by an internal error: the program waits for nothing"));
    backend.shutdown();
    return {1, EndReason::InternalError};
  }
  return program.outcome();
}

}  // namespace quindora
