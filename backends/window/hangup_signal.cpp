#include "backends/window/hangup_signal.h"

#include <unistd.h>

namespace quindora {
namespace {

// The one thing a signal handler may safely do is set a flag of this type,
// and a handler has no object to reach: so a file-scope flag, for SIGHUP only.
volatile sig_atomic_t hangupSeen = 0;

extern "C" void onHangup(int) { hangupSeen = 1; }

// A wait for events sleeps on through signals SDL knows nothing of, but
// wakes for SIGTERM, which SDL turns into a quit event: pass the hang-up on
// as one, when SDL handles SIGTERM.
extern "C" void onHangupWakingSdl(int) {
  hangupSeen = 1;
  kill(getpid(), SIGTERM);
}

}  // namespace

void HangupSignal::watch() {
  if (watching_) return;
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction term {};
  const bool sdlHandlesTerm = sigaction(SIGTERM, nullptr, &term) == 0 && !(term.sa_flags & SA_SIGINFO) &&
                              term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN;
  struct sigaction action {};
  action.sa_handler = sdlHandlesTerm ? &onHangupWakingSdl : &onHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait for events must return
  if (sigaction(SIGHUP, &action, &previous_) != 0) return;
  hangupSeen = 0;
  watching_ = true;
}

void HangupSignal::release() {
  if (!watching_) return;
  sigaction(SIGHUP, &previous_, nullptr);
  watching_ = false;
  hangupSeen = 0;
}

bool HangupSignal::take() {
  if (!watching_ || !hangupSeen) return false;
  hangupSeen = 0;
  return true;
}

}  // namespace quindora
