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

ProgramEnd runBlocking(Backend& backend, ProgramRun& run) {
  run.start();
  while (!run.ended()) {
    switch (run.waiting()) {
      case Console::Wait::Event:
        run.feed(backend.waitEvent());
        break;
      case Console::Wait::Slice:
        backend.sleepSlice();
        run.sliceOver();
        break;
      case Console::Wait::None:
        // Not ended and waiting for nothing cannot be: end rather than spin.
        return ProgramEnd{1, EndReason::InternalError};
    }
  }
  return run.end();
}

ProgramEnd runBlocking(Backend& backend, Console& console, Task<void> program) {
  ProgramRun run(console, std::move(program));
  return runBlocking(backend, run);
}

}  // namespace quindora
