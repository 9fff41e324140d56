// The program every edition runs: the tutor over the course built in, on
// whichever backend the edition chose.
#pragma once

#include "console/backend.h"

namespace quindora {

// The program's exit status (app/run_program.h).
int runTutorProgram(Backend& backend);

}  // namespace quindora
