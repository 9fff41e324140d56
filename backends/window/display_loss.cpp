#include "backends/window/display_loss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace quindora {
namespace {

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
  writeAll("quindora: the display ");
  const char* name = display ? DisplayString(display) : nullptr;
  writeAll(name ? name : "");
  writeAll(" was lost (the X server closed the connection)\n");
  _exit(kDisplayLostStatus);
}

}  // namespace

void endProgramOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // SDL loads the same libX11, so the handler is the one its connection uses.
  XSetIOErrorHandler(&onConnectionLost);
}

}  // namespace quindora
