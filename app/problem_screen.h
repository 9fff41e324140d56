// A course file's problems in the program's own window, for a program
// started without a terminal to print them on (a double click on the
// file): as many as fit, how to see them all, then any key closes it.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"

namespace quindora {

// `lines` (UTF-8) are the problems as --check prints them, `courseFile`
// the file they are of.
ProgramMaker problemScreen(std::vector<std::string> lines, std::string courseFile);

}  // namespace quindora
