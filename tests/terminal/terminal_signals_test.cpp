// The terminal backend's signals: the ones that end the program or resize it
// arrive on the pipe; a crash restores the terminal and still kills.
#include "backends/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace quindora {
namespace {

sighandler_t handlerOf(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(TerminalSignals, EndAndResizeSignalsArriveOnThePipe) {
  TerminalSignals signals;
  std::string error;
  ASSERT_TRUE(signals.open(error)) << error;

  raise(SIGWINCH);
  pollfd ready{signals.fd(), POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 1000), 1);  // what wakes the input wait
  TerminalSignals::Arrived arrived = signals.take();
  EXPECT_TRUE(arrived.resize);
  EXPECT_FALSE(arrived.end);

  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    raise(signal);
    arrived = signals.take();
    EXPECT_TRUE(arrived.end) << signal;
    EXPECT_FALSE(arrived.resize) << signal;
  }
  arrived = signals.take();
  EXPECT_FALSE(arrived.end || arrived.resize);
}

TEST(TerminalSignals, CloseGivesBackTheHandlersFound) {
  const sighandler_t term = handlerOf(SIGTERM);
  const sighandler_t abrt = handlerOf(SIGABRT);
  {
    TerminalSignals signals;
    std::string error;
    ASSERT_TRUE(signals.open(error)) << error;
    termios modes{};
    signals.armCrashRestore(modes, "");
    EXPECT_NE(handlerOf(SIGTERM), term);
    EXPECT_NE(handlerOf(SIGABRT), abrt);
    signals.disarm();
    EXPECT_EQ(handlerOf(SIGABRT), abrt);
  }
  EXPECT_EQ(handlerOf(SIGTERM), term);
}

// Runs `crash` in a child whose standard output is a pipe; returns what the
// child wrote there and how it ended.
struct Ending {
  std::string output;
  int status = 0;
};

Ending runChild(const std::function<void()>& crash) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    TerminalSignals signals;
    std::string error;
    if (!signals.open(error)) _exit(100);
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);  // fails off a terminal; nothing to restore then
    signals.armCrashRestore(modes, "\x1b[?1049l");
    crash();
    _exit(101);
  }
  close(out[1]);
  Ending ending;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) ending.output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(child, &ending.status, 0);
  return ending;
}

TEST(TerminalSignals, CrashSignalRestoresTheTerminalAndKillsAsBefore) {
  for (int signal : {SIGABRT, SIGFPE, SIGILL}) {
    const Ending ending = runChild([signal] { raise(signal); });
    EXPECT_EQ(ending.output, "\x1b[?1049l") << signal;
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << signal;
    EXPECT_EQ(WTERMSIG(ending.status), signal);
  }
}

TEST(TerminalSignals, UncaughtExceptionRestoresTheTerminalOnce) {
  // An exception that leaves a thread's function, as one leaving main, ends
  // in std::terminate (here out of reach of the test framework's own catch).
  const Ending ending = runChild([] { std::thread([] { throw std::runtime_error("escaped"); }).join(); });
  EXPECT_EQ(ending.output, "\x1b[?1049l");
  ASSERT_TRUE(WIFSIGNALED(ending.status));
  EXPECT_EQ(WTERMSIG(ending.status), SIGABRT);
}

}  // namespace
}  // namespace quindora
