// SIGHUP (the terminal that started the program closed, or the session
// ends) as a close of the window. SDL itself turns SIGINT and SIGTERM into
// a quit event; a hang-up would otherwise kill the program on the spot,
// without restoring the display.
#pragma once

#include <signal.h>

namespace quindora {

class HangupSignal {
 public:
  // Catches SIGHUP from now on, unless it is ignored (nohup), which stays.
  // Call once SDL has set up its own signal handling.
  void watch();
  // Gives SIGHUP back its handling from before watch(), as the end of the
  // object does.
  void release();
  // True once for each hang-up since the last call.
  bool take();

  HangupSignal() = default;
  ~HangupSignal() { release(); }
  // One handler for the process: never copied.
  HangupSignal(const HangupSignal&) = delete;
  HangupSignal& operator=(const HangupSignal&) = delete;

 private:
  struct sigaction previous_ {};
  bool watching_ = false;
};

}  // namespace quindora
