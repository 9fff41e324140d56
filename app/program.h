// A program on a backend, as every edition runs it: its console, its
// driver (console/program_driver.h), and what is done as it ends, whatever
// ends it: the observer told, the backend shut down, and a program left
// waiting for nothing said in one line on standard error (status 1).
// The backend hosts the driver (Backend::drive); runProgram is the whole
// run for a backend whose host blocks. A run may be ended by its host
// (destroying it) and another made on the same backend.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/program_driver.h"
#include "console/program_end.h"
#include "console/task.h"
#include "tutor/tutor_observer.h"

namespace quindora {

// What makes the program's task on its console.
using ProgramMaker = std::function<Task<void>(Console& console)>;

class Program final : public ProgramHost {
 public:
  // `observer`, when given, is told of the last wait after a report and of
  // the program's end (the tutor tells it the rest).
  Program(Backend& backend, const ProgramMaker& maker, TutorObserver* observer = nullptr);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts the program and hands its driver to the backend, which hosts it
  // from then on: returns once it has ended on a host that blocks, at its
  // first wait on the page.
  void run();

  ProgramDriver& driver() { return driver_; }
  bool ended() const { return driver_.ended(); }
  const ProgramOutcome& outcome() const { return driver_.outcome(); }

 private:
  void reportShown() override;
  void programEnded(const ProgramOutcome& outcome) override;

  Backend& backend_;
  TutorObserver* observer_;
  std::unique_ptr<Console> console_;  // a whole screen: not on the host's stack
  ProgramDriver driver_;
};

// Runs the program to its end on a backend whose host blocks.
ProgramOutcome runProgram(Backend& backend, const ProgramMaker& maker, TutorObserver* observer = nullptr);

}  // namespace quindora
