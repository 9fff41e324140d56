// How a program ends: the two signals that unwind its task to its driver
// (console/program_driver.h), and the outcome the driver tells its host.
#pragma once

namespace quindora {

// What ended the program, as the entry reports it to its caller.
enum class EndReason {
  Quit,          // the learner left (A on the score panel)
  Break,         // Ctrl+Break, once its report was read
  RuntimeError,  // a run-time error, once its report was read
  Closed,        // the window, terminal or page went away
  ScriptEnded,   // scripted input ran out while the program waited
  InternalError, // an exception the program does not know (the entry's own)
};

// How the program ended: its exit status and why.
struct ProgramOutcome {
  int status = 0;
  EndReason reason = EndReason::Quit;
};

// The end signal: the program ends now, with this outcome.
struct EndSignal {
  ProgramOutcome outcome;
};

// The report signal: a report (a run-time error, Ctrl+Break) is on the
// screen. It leaves the program's task, and the console waits for the key
// that ends the program.
struct ReportSignal {};

}  // namespace quindora
