// The X server going away under the window: Xlib's own handler prints a
// message of its own and exits. This ends the program instead with one line
// of ours saying the display was lost, and status 1.
#pragma once

namespace quindora {

// Call once SDL's video has started; does nothing unless it runs on X11.
// Stays for the rest of the process: the handler only runs when the
// connection breaks, and then nothing of the window is left to restore.
void endProgramOnDisplayLoss();

// The status the program ends with then.
inline constexpr int kDisplayLostStatus = 1;

}  // namespace quindora
