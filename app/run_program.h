// The program's run from its first screen to its exit status, whatever
// ends it.
#pragma once

#include <functional>

#include "console/backend.h"
#include "console/console.h"

namespace quindora {

// Runs `program` on a console over `backend` and shuts the backend down
// after it. Gives the status the program ends with; for an exception that
// nothing else caught, one line on standard error naming it, then 1.
int runProgram(Backend& backend, const std::function<void(Console&)>& program);

}  // namespace quindora
