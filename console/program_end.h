// How a program ends: the outcome its console (console/console.h) halts it
// with, and that its driver (console/program_driver.h) tells its host.
#pragma once

namespace quindora {

// What ended the program, as the entry reports it to its caller.
enum class EndReason {
  Quit,          // the learner left (A on the score panel)
  Break,         // Ctrl+Break, once its report was read
  RuntimeError,  // a run-time error, once its report was read
  Closed,        // the window, terminal or page went away
  ScriptEnded,   // scripted input ran out while the program waited
  InternalError, // its host had nothing left to give a program that waits
};

// How the program ended: its exit status and why.
struct ProgramOutcome {
  int status = 0;
  EndReason reason = EndReason::Quit;
};

}  // namespace quindora
