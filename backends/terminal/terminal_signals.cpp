/*
 * Two routes lead out of a signal here, and both read handlerData. The notified signals put their
 * number into a non-blocking pipe, which take() drains later in ordinary code. Crash signals and
 * std::terminate go through restoreTerminal, which works from the copy that armCrashRestore made
 * beforehand.
 */
#include "backends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "po/messages.h"

namespace quindora {
namespace {

// A signal handler is given only the signal's number, so what the handlers
// need is kept here: plain data, for one open terminal at a time.
struct HandlerData {
  volatile sig_atomic_t writeEnd = -1;
  volatile sig_atomic_t armed = 0;
  termios modes{};
  char reset[256] = {};
  std::size_t resetLength = 0;
  std::terminate_handler previousTerminate = nullptr;
};
HandlerData handlerData;

// Async-signal-safe: write, tcsetattr.
void restoreTerminal() {
  if (!handlerData.armed) return;
  // Cleared before the writing starts, so that the SIGABRT which ends onTerminate, or a crash in
  // here, does not restore a second time.
  handlerData.armed = 0;
  std::size_t done = 0;
  // A write may take only part: if 25 of 40 bytes went out, the next round starts at offset 25
  // with 15 left. A failure other than EINTR ends the loop, and the modes are still set.
  while (done < handlerData.resetLength) {
    const ssize_t n = write(STDOUT_FILENO, handlerData.reset + done, handlerData.resetLength - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &handlerData.modes);
}

void onNotified(int signal) {
  // The interrupted code may be about to read errno, which write can change.
  const int savedErrno = errno;
  const int fd = handlerData.writeEnd;
  if (fd >= 0) {
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// Installed with SA_RESETHAND and SA_NODEFER: raising the signal again
// takes the default action at once.
void onCrash(int signal) {
  restoreTerminal();
  raise(signal);
}

void onTerminate() {
  restoreTerminal();
  if (handlerData.previousTerminate) handlerData.previousTerminate();
  // Reached when there was no previous handler or it returned, which a terminate handler must not
  // do.
  std::abort();
}

}  // namespace

bool TerminalSignals::open(std::string& error) {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = messageText(_("cannot make a pipe for the signals: %s"), std::strerror(errno));
    return false;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  // Set before the handlers go in, so that a signal arriving at once already finds the pipe.
  handlerData.writeEnd = writeEnd_;
  struct sigaction action {};
  action.sa_handler = onNotified;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kNotified.size(); ++i) sigaction(kNotified[i], &action, &previousNotified_[i]);
  return true;
}

void TerminalSignals::armCrashRestore(const termios& modes, const std::string& reset) {
  handlerData.modes = modes;
  // A longer sequence is cut to the buffer: of 300 bytes the first 256 are kept.
  handlerData.resetLength = std::min(reset.size(), sizeof handlerData.reset);
  std::memcpy(handlerData.reset, reset.data(), handlerData.resetLength);
  handlerData.armed = 1;
  // A repeat call only refreshes the data. Installing again would save onTerminate as its own
  // predecessor, and it would then call itself.
  if (crashArmed_) return;
  crashArmed_ = true;
  struct sigaction action {};
  action.sa_handler = onCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < kCrashes.size(); ++i) sigaction(kCrashes[i], &action, &previousCrashes_[i]);
  handlerData.previousTerminate = std::set_terminate(onTerminate);
}

void TerminalSignals::disarm() {
  handlerData.armed = 0;
  if (!crashArmed_) return;
  crashArmed_ = false;
  for (std::size_t i = 0; i < kCrashes.size(); ++i) sigaction(kCrashes[i], &previousCrashes_[i], nullptr);
  std::set_terminate(handlerData.previousTerminate);
  handlerData.previousTerminate = nullptr;
}

TerminalSignals::Arrived TerminalSignals::take() {
  Arrived arrived;
  if (readEnd_ < 0) return arrived;
  char bytes[64];
  // An empty pipe gives -1 with EAGAIN and ends the loop; only an interrupted read is retried.
  for (;;) {
    const ssize_t n = read(readEnd_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      // Repeats merge: two SIGWINCH and one SIGTERM set each flag once.
      if (bytes[i] == SIGWINCH) {
        arrived.resize = true;
      } else {
        arrived.end = true;
      }
    }
  }
  return arrived;
}

void TerminalSignals::close() {
  disarm();
  if (readEnd_ < 0) return;
  // The old handlers return before the pipe closes, so that no late signal writes to a closed or
  // reused descriptor.
  for (std::size_t i = 0; i < kNotified.size(); ++i) sigaction(kNotified[i], &previousNotified_[i], nullptr);
  handlerData.writeEnd = -1;
  ::close(readEnd_);
  ::close(writeEnd_);
  readEnd_ = writeEnd_ = -1;
}

}  // namespace quindora
