// A client of the X server of its own, beside the window's: Xlib's macros
// stay in its source, away from the tests'.
#pragma once

#include <string>

namespace quindora::test {

// Sends a message to a window that is gone, on a connection of its own
// made through the process's libX11 (whose error handler is the one the
// window installed), and waits for the server's answer; false when the
// display does not open.
bool sendToAWindowThatIsGone(const std::string& display);

}  // namespace quindora::test
