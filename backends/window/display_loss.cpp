#include "backends/window/display_loss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "po/messages.h"

namespace quindora {
namespace {

// The line's words, looked up in the catalogue when the handler is set, so
// that the handler itself only formats and writes.
const char* lostLine = nullptr;

void writeAll(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Xlib calls this when the connection breaks and exits if it returns.
// Nothing may touch the display any more, and exit() would run SDL's
// clean-up into it: so write the line and leave at once.
int onConnectionLost(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  char line[1024];
  std::snprintf(line, sizeof line, lostLine, name ? name : "");
  writeAll("quindora: ");
  writeAll(line);
  writeAll("\n");
  _exit(kDisplayLostStatus);
}

}  // namespace

void endProgramOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // TRANSLATORS: %s is the display's name, ":0" say.
  lostLine = _("the display %s was lost (the X server closed the connection)");
  // SDL loads the same libX11, so the handler is the one its connection uses.
  XSetIOErrorHandler(&onConnectionLost);
}

}  // namespace quindora
