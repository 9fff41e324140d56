// The command line: with no argument the tutor starts on the course built
// in, with one (a course file) on that course; --check FILE prints the
// course file's problems and leaves; --help and --version answer as GNU
// programs do and leave; anything else is refused with the usage line and
// status 2. Long options may be shortened while they stay unambiguous
// (--he, --vers, --ch), as getopt_long allows; --check takes its file as
// the next argument or after "=".
#pragma once

#include <span>
#include <string>

namespace quindora {

struct CommandLine {
  enum class Action { Run, Check, Help, Version, Refuse };
  Action action = Action::Run;
  // For Run, the course file to run (empty: the course built in); for
  // Check, the one to check.
  std::string courseFile;
  // For Refuse: the line that says why (without "quindora: " or newline).
  std::string refusal;
};

// ARGS are the arguments after the program's name, read in order: the
// first option that answers decides, as does the first that is refused.
CommandLine readCommandLine(std::span<const char* const> args);

// The help, the version, the check or the refusal on their stream, in the
// user's language; returns the program's exit status (0, or 2 for a
// refusal; 1 when the answer could not be written, or for a check, when
// the course has problems or cannot be read).
int answerCommandLine(const CommandLine& line);

}  // namespace quindora
