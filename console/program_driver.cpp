#include "console/program_driver.h"

#include <optional>
#include <utility>

namespace quindora {

ProgramDriver::ProgramDriver(Console& console, Task<void> program, ProgramHost* host)
    : console_(console), program_(std::move(program)), host_(host) {}

template <class Step>
void ProgramDriver::settle(Step step) {
  if (ended_ || stepping_) return;
  // Until the step and what its host is told are over.
  struct Stepping {
    bool& flag;
    explicit Stepping(bool& f) : flag(f) { flag = true; }
    ~Stepping() { flag = false; }
  } stepping(stepping_);
  step();
  if (const std::optional<ProgramOutcome>& outcome = console_.end()) {
    end(*outcome);
  } else if (console_.halted()) {
    // A report is up: the console waits for the key that ends the program,
    // and the task, halted where it stood, goes now.
    if (!program_.handle()) return;
    program_.reset();
    if (host_) host_->reportShown();
  } else if (program_.handle().done()) {
    end(ProgramOutcome{0, EndReason::Quit});
  }
  // Else it waits, in its task.
}

void ProgramDriver::start() {
  settle([this] { program_.handle().resume(); });
}

void ProgramDriver::deliver(InputEvent event) {
  settle([&] { console_.deliver(event); });
}

void ProgramDriver::inputDelivered() {
  settle([this] { console_.inputDelivered(); });
}

void ProgramDriver::sliceOver() {
  settle([this] { console_.sliceOver(); });
}

void ProgramDriver::stop(ProgramOutcome outcome) {
  if (ended_) return;
  ended_ = true;
  outcome_ = outcome;
  program_.reset();
}

void ProgramDriver::end(const ProgramOutcome& outcome) {
  ended_ = true;
  outcome_ = outcome;
  // Whatever was under way is left for good: its frames go now.
  program_.reset();
  if (host_) host_->programEnded(outcome);
}

ProgramOutcome runBlocking(Backend& backend, Console& console, Task<void> program, ProgramHost* host) {
  ProgramDriver driver(console, std::move(program), host);
  driver.start();
  backend.drive(driver);
  if (!driver.ended()) driver.stop(ProgramOutcome{1, EndReason::InternalError});
  return driver.outcome();
}

}  // namespace quindora
