// quindora: the tutor in a window on the desktop, or in the terminal when
// there is no display to open a window on.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/run_program.h"
#include "console/sdl/sdl_backend.h"
#include "console/terminal/terminal_backend.h"
#include "content/course.h"
#include "content/frame_table.h"
#include "tutor/tutor.h"

namespace {

// The window when a display is there and it opens; else the terminal, when
// standard input and output are one.
std::unique_ptr<quindora::Backend> openBackend() {
  std::string windowError;
  std::unique_ptr<quindora::Backend> backend = quindora::openWindowBackend(windowError);
  if (backend) return backend;
  const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  std::string terminalError;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    // Said before the terminal is taken over, it is there again at the end.
    if (displayNamed) std::fprintf(stderr, "quindora: %s; using the terminal\n", windowError.c_str());
    backend = quindora::openTerminalBackend(terminalError);
    if (backend) return backend;
  } else {
    terminalError = "standard input and output are not both a terminal";
  }
  std::fprintf(stderr, "quindora: neither a display nor a terminal is available: %s; %s\n", windowError.c_str(),
               terminalError.c_str());
  return nullptr;
}

}  // namespace

int main() {
  // Only the character type follows the user's locale: typed text and the
  // terminal's UTF-8 depend on it. Numbers, read or written, never do.
  std::setlocale(LC_CTYPE, "");
  std::unique_ptr<quindora::Backend> backend = openBackend();
  if (!backend) return 1;
  return quindora::runProgram(*backend, [](quindora::Console& console) {
    quindora::FrameTable table(quindora::courseFrameTable(), console);
    quindora::runTutor(console, table);
  });
}
