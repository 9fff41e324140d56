#include "backends/window/stale_wakeups.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace quindora {
namespace {

XErrorHandler xlibHandler = nullptr;

int onProtocolError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return xlibHandler ? xlibHandler(display, error) : 0;
}

}  // namespace

void ignoreStaleWakeups() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0 || xlibHandler) return;
  // SDL loads the same libX11, so the handler is the one its connections use.
  xlibHandler = XSetErrorHandler(&onProtocolError);
}

}  // namespace quindora
