// quindora: the tutor in a window on the desktop, or in the terminal when
// there is no display to open a window on.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "app/tutor_program.h"
#include "backends/terminal/terminal.h"
#include "backends/window/window.h"

int main() {
  // Only the character type follows the user's locale: typed text and the
  // terminal's UTF-8 depend on it. Numbers, read or written, never do.
  std::setlocale(LC_CTYPE, "");
  // The window when a display is there and it opens; else the terminal,
  // when standard input and output are one.
  const quindora::BackendCandidate candidates[] = {quindora::windowCandidate(), quindora::terminalCandidate()};
  std::unique_ptr<quindora::Backend> backend =
      quindora::chooseBackend(candidates, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  if (!backend) return 1;
  return quindora::runTutorProgram(*backend).status;
}
