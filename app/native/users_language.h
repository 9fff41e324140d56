// The program's own messages in the user's language: LC_MESSAGES from the
// environment, and the text domain bound to the catalogues beside the
// program (the build tree's locale/ when it runs from there, the install's
// locale directory otherwise). Only LC_MESSAGES: the numbers the tutor
// reads and writes must not follow a decimal-comma locale.
#pragma once

#include <string>

namespace quindora {

void speakUsersLanguage();

// Where the catalogues are for a program at PROGRAM (its full path).
std::string catalogueDirectory(const std::string& program);

}  // namespace quindora
