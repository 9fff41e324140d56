// The one entry of every edition: the tutor over the course built in, on
// whichever backend the edition chose. The window and terminal's main, the
// browser's and the replay tool all start the program here.
#pragma once

#include "console/backend.h"
#include "console/program_end.h"

namespace quindora {

// How the program ended: its exit status and why.
struct ProgramOutcome {
  int status = 0;
  EndReason reason = EndReason::Quit;
};

// Runs the program to its end and shuts the backend down after it.
ProgramOutcome runTutorProgram(Backend& backend);

}  // namespace quindora
