// How the program ends: endProgram unwinds to the program's driver with this.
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

struct ProgramEnd {
  int status = 0;
  EndReason reason = EndReason::Quit;
};

// A report is on the screen (a run-time error, Ctrl+Break): it leaves the
// program's task, and the console waits for the key that ends the program.
struct ProgramEnding {};

}  // namespace quindora
