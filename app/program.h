// A program on a backend, as its host runs it: the host starts it, and
// until it has ended gives it what it waits for (an input event, or a
// slice of time) from the device. The backend is shut down as the program
// ends, whatever ends it; an exception the program does not know ends it
// with one line on standard error and status 1. runProgram is the host for
// a backend whose waits may block; the browser's page is a host of its own.
#pragma once

#include <functional>
#include <memory>

#include "console/backend.h"
#include "console/console.h"
#include "console/program_end.h"
#include "console/program_run.h"
#include "console/task.h"
#include "tutor/tutor_observer.h"

namespace quindora {

// How the program ended: its exit status and why.
struct ProgramOutcome {
  int status = 0;
  EndReason reason = EndReason::Quit;
};

// What makes the program's task on its console.
using ProgramMaker = std::function<Task<void>(Console& console)>;

class Program final : public DrivenProgram {
 public:
  // `observer`, when given, is told of the last wait after a report and of
  // the program's end (the tutor tells it the rest).
  Program(Backend& backend, const ProgramMaker& maker, TutorObserver* observer = nullptr);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void start();
  void feed(InputEvent event) override;
  void sliceOver() override;

  ProgramWait waiting() const override { return ended_ ? ProgramWait::None : run_.waiting(); }
  bool ended() const { return ended_; }
  const ProgramOutcome& outcome() const { return outcome_; }

 private:
  template <class Step>
  void guard(Step step);
  void finish(ProgramOutcome outcome);

  Backend& backend_;
  TutorObserver* observer_;
  std::unique_ptr<Console> console_;  // a whole screen: not on the host's stack
  ProgramRun run_;
  bool ended_ = false;
  bool toldReport_ = false;
  ProgramOutcome outcome_;
};

// Runs the program to its end on the backend's blocking waits.
ProgramOutcome runProgram(Backend& backend, const ProgramMaker& maker, TutorObserver* observer = nullptr);

}  // namespace quindora
