// The terminal backend's signals. SIGTERM, SIGHUP and SIGINT (the ways to
// ask a program to end) and SIGWINCH (a new terminal size) become bytes on a
// self-pipe, which the input wait watches next to the keyboard. A crash
// signal, or an exception that nothing catches, first puts the terminal back
// as it was found, with async-signal-safe calls only, and the program then
// dies as it would have.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <string>

namespace quindora {

class TerminalSignals {
 public:
  TerminalSignals() = default;
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;
  ~TerminalSignals() { close(); }

  // Makes the pipe and takes over the four signals; false, with a reason,
  // when the pipe cannot be made.
  bool open(std::string& error);
  // The pipe's end to wait on; -1 when not open.
  int fd() const { return readEnd_; }

  // From now until disarm, a crash writes `reset` to standard output and
  // sets standard input's terminal modes to `modes`.
  void armCrashRestore(const termios& modes, const std::string& reset);
  // Before the terminal is restored the ordinary way.
  void disarm();

  struct Arrived {
    bool end = false;     // SIGTERM, SIGHUP or SIGINT
    bool resize = false;  // SIGWINCH
  };
  // Empties the pipe: what arrived since the last look.
  Arrived take();

  // Puts every handler back as found and closes the pipe.
  void close();

 private:
  static constexpr std::array<int, 4> kNotified{SIGTERM, SIGHUP, SIGINT, SIGWINCH};
  static constexpr std::array<int, 5> kCrashes{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

  int readEnd_ = -1;
  int writeEnd_ = -1;
  bool crashArmed_ = false;
  std::array<struct sigaction, kNotified.size()> previousNotified_{};
  std::array<struct sigaction, kCrashes.size()> previousCrashes_{};
};

}  // namespace quindora
