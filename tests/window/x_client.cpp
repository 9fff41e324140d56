/*
 * Provokes a BadWindow error on a separate X connection by sending a client message to a window
 * already destroyed there.
 */
#include "tests/window/x_client.h"

#include <X11/Xlib.h>

namespace quindora::test {

bool sendToAWindowThatIsGone(const std::string& display) {
  Display* other = XOpenDisplay(display.c_str());
  if (!other) return false;
  const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(other, gone);
  // Waits until the server has handled the destruction, so the send that follows names a dead
  // window.
  XSync(other, False);
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = gone;
  message.format = 32;
  XSendEvent(other, gone, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
  XSync(other, False);  // the BadWindow comes back here
  XCloseDisplay(other);
  return true;
}

}  // namespace quindora::test
