// quindora: the tutor in a window on the desktop.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "console/sdl/sdl_backend.h"
#include "content/course.h"
#include "content/frame_table.h"
#include "tutor/tutor.h"

int main() {
  // Typed text arrives in the user's locale (dead keys, compose).
  std::setlocale(LC_ALL, "");
  std::string error;
  std::unique_ptr<quindora::Backend> backend = quindora::openWindowBackend(error);
  if (!backend) {
    std::fprintf(stderr, "quindora: %s\n", error.c_str());
    return 1;
  }
  quindora::Console console(*backend);
  quindora::FrameTable table(quindora::courseFrameTable(), console);
  int status = 0;
  try {
    quindora::runTutor(console, table);
  } catch (const quindora::ProgramEnd& end) {
    status = end.status;
  }
  backend->shutdown();
  return status;
}
