// SDL wakes the window's thread from SDL_WaitEvent by sending its X window a
// message from another thread (its audio thread, when the sound device fails
// or is gone). Sent to a window the X server no longer knows, that message
// draws BadWindow, and Xlib's own handler prints the error and exits: the
// tutor would end for a wakeup that had nothing to deliver. This lets that
// one error pass; every other protocol error is Xlib's as before.
#pragma once

namespace quindora {

// Call once SDL's video has started; does nothing unless it runs on X11.
void ignoreStaleWakeups();

}  // namespace quindora
