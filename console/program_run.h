// A program's run on a console, for its host: the host starts it, and
// while it has not ended looks at what it waits for, gets that from the
// device and hands it over (feed, sliceOver). The host owns the loop; the
// program awaits. runBlocking is that loop for a host that may block on
// its backend's own waits (the window, the terminal, the headless backend).
#pragma once

#include "console/backend.h"
#include "console/console.h"
#include "console/program_end.h"
#include "console/task.h"

namespace quindora {

class ProgramRun final : public DrivenProgram {
 public:
  // The program's task, not yet started.
  ProgramRun(Console& console, Task<void> program);

  // Runs the program to its first wait (or its end).
  void start();
  // The input event it waits for (waiting() == Event).
  void feed(InputEvent event) override;
  // The slice of time it waits for has passed (waiting() == Slice).
  void sliceOver() override;

  ProgramWait waiting() const override { return ended_ ? ProgramWait::None : console_.waiting(); }
  bool ended() const { return ended_; }
  // A report (a run-time error, Ctrl+Break) is up, and the key after it
  // ends the program.
  bool reportUp() const { return reportUp_; }
  // How it ended, once it has: a task that returns ends it with status 0.
  const ProgramEnd& end() const { return end_; }

  // Anything else the program throws (an internal error) leaves start,
  // feed and sliceOver to the host, the run left ended.
 private:
  template <class Step>
  void settle(Step step);
  void finish(const ProgramEnd& end);

  Console& console_;
  Task<void> program_;
  bool ended_ = false;
  bool reportUp_ = false;
  ProgramEnd end_;
};

// Gives `program` what it waits for from `backend`'s blocking waits until
// it waits for nothing more: the loop of a host that may block.
void driveBlocking(Backend& backend, DrivenProgram& program);

// Runs `run` to its end on `backend`'s blocking waits; returns how it ended.
ProgramEnd runBlocking(Backend& backend, ProgramRun& run);
// The same for a task on `console`, which runs on `backend`.
ProgramEnd runBlocking(Backend& backend, Console& console, Task<void> program);

}  // namespace quindora
