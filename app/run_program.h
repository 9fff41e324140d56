// The program's run from its first screen to its end, whatever ends it.
#pragma once

#include <functional>

#include "app/tutor_program.h"
#include "console/backend.h"
#include "console/console.h"

namespace quindora {

// Runs `program` on a console over `backend` and shuts the backend down
// after it. Gives the status and reason the program ends with; for an
// exception that nothing else caught, one line on standard error naming
// it, then status 1. (The browser build catches exceptions in this
// function alone, by its name and parameters: keep both, or change the
// build's list with them.)
ProgramOutcome runProgram(Backend& backend, const std::function<void(Console&)>& program);

}  // namespace quindora
