#include "console/program_run.h"

#include <utility>

namespace quindora {

ProgramRun::ProgramRun(Console& console, Task<void> program) : console_(console), program_(std::move(program)) {}

template <class Step>
void ProgramRun::settle(Step step) {
  if (ended_) return;
  try {
    step();
    // It waits: in its task, or (no task left) for the key after a report.
    if (!program_.handle() || !program_.handle().done()) return;
    program_.handle().promise().rethrowFailure();
    finish(ProgramEnd{0, EndReason::Quit});
  } catch (const ProgramEnd& end) {
    finish(end);
  } catch (const ProgramEnding&) {
    // A report is up: the console waits for the key that ends the program.
    reportUp_ = true;
    program_.reset();
  } catch (...) {
    finish(ProgramEnd{1, EndReason::InternalError});
    throw;
  }
}

void ProgramRun::start() {
  settle([this] { program_.handle().resume(); });
}

void ProgramRun::feed(InputEvent event) {
  settle([&] { console_.deliver(event); });
}

void ProgramRun::sliceOver() {
  settle([this] { console_.sliceOver(); });
}

void ProgramRun::finish(const ProgramEnd& end) {
  ended_ = true;
  end_ = end;
  // Whatever was under way is left for good: its frames go now.
  program_.reset();
}

void driveBlocking(Backend& backend, DrivenProgram& program) {
  for (;;) {
    switch (program.waiting()) {
      case ProgramWait::Event:
        program.feed(backend.waitEvent());
        break;
      case ProgramWait::Slice:
        backend.sleepSlice();
        program.sliceOver();
        break;
      case ProgramWait::None:
        return;
    }
  }
}

ProgramEnd runBlocking(Backend& backend, ProgramRun& run) {
  run.start();
  driveBlocking(backend, run);
  // A run that waits for nothing has ended: none runs on its own.
  return run.ended() ? run.end() : ProgramEnd{1, EndReason::InternalError};
}

ProgramEnd runBlocking(Backend& backend, Console& console, Task<void> program) {
  ProgramRun run(console, std::move(program));
  return runBlocking(backend, run);
}

}  // namespace quindora
