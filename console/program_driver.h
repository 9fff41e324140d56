// A program's run on a console: the one place where it is started, handed
// what it waits for and ended. Its host (a backend's drive: a blocking loop,
// or the page's event handlers and timers) looks at what it waits for,
// delivers every input event that has arrived, and then lets it go on
// (inputDelivered, or sliceOver once a slice of time has passed). After
// each step it looks whether the program has returned or its console has
// halted it (a report up, or the end), and then destroys the program's
// task, from its outermost frame; whoever runs it hears of its report and
// its end through a ProgramHost.
#pragma once

#include "console/backend.h"
#include "console/console.h"
#include "console/key.h"
#include "console/program_end.h"
#include "console/task.h"

namespace quindora {

// Whoever runs a program: told what the program's own task cannot tell.
class ProgramHost {
 public:
  virtual ~ProgramHost() = default;
  // A report (a run-time error, Ctrl+Break) is up, and the key after it
  // ends the program.
  virtual void reportShown() {}
  // The program has ended (once).
  virtual void programEnded(const ProgramOutcome& outcome) { (void)outcome; }
};

class ProgramDriver {
 public:
  // The program's task on `console`, not yet started; `host` (if any) is
  // told of its report and its end.
  ProgramDriver(Console& console, Task<void> program, ProgramHost* host = nullptr);
  ProgramDriver(const ProgramDriver&) = delete;
  ProgramDriver& operator=(const ProgramDriver&) = delete;

  // Runs the program to its first wait (or its end).
  void start();
  // What it waits for; None once it has ended.
  ProgramWait waiting() const { return ended_ ? ProgramWait::None : console_.waiting(); }
  // An input event that has arrived: kept for the program, which does not
  // go on yet. The window closed or a script run out ends it here.
  void deliver(InputEvent event);
  // Every event that arrived has been delivered: the program goes on if
  // what it waits for is there (waiting() == Event).
  void inputDelivered();
  // The slice of time it waits for has passed (waiting() == Slice); input
  // that came meanwhile has been delivered.
  void sliceOver();
  // Its host ends it where it stands: everything under way goes now. The
  // host is not told (it knows).
  void stop(ProgramOutcome outcome);

  bool ended() const { return ended_; }
  // How it ended, once it has: a task that returns ends it with status 0.
  const ProgramOutcome& outcome() const { return outcome_; }
  // A step of the program is under way (start, deliver, ...): a host's
  // call from inside it (an observer's page script) must wait its turn.
  bool stepping() const { return stepping_; }

 private:
  template <class Step>
  void settle(Step step);
  void end(const ProgramOutcome& outcome);

  Console& console_;
  Task<void> program_;
  ProgramHost* host_;
  bool ended_ = false;
  bool stepping_ = false;
  ProgramOutcome outcome_;
};

// Runs `program` on `console` to its end, hosted by `backend` (one whose
// host blocks); how it ended. A program left waiting for nothing ends as
// an internal error.
ProgramOutcome runBlocking(Backend& backend, Console& console, Task<void> program, ProgramHost* host = nullptr);

}  // namespace quindora
