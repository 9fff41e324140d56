// The tutor in a web browser: the same program on the page's canvas,
// keyboard and speaker (backends/browser). main starts a run and returns
// once it waits; from then on the page hosts it, from its input handlers
// and timers, until it ends. The page may end a run and start another
// (quindora_run_stop, quindora_run_start), without a reload.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/program.h"
#include "app/tutor_program.h"
#include "app/web/page_observer.h"
#include "backends/browser/browser.h"

namespace {

// The page's run: it outlives main, for as long as the page is open.
struct PageRun {
  std::unique_ptr<quindora::Backend> backend;
  std::unique_ptr<quindora::Program> program;
};
PageRun run;
// What happens is told to the page's scripts (page_events.js).
quindora::PageObserver observer;
// A start or stop the page asks for from inside a step of the program (an
// observer's listener) is done once that step is over, in the order asked.
bool afterStepSet = false;
bool stopAsked = false;
bool startAsked = false;

void stopNow() {
  // The program's frames and console first: they use the backend.
  run.program.reset();
  run.backend.reset();
}

// Starts a run; false when there is no page to draw on.
bool startNow() {
  stopNow();
  const quindora::BackendCandidate candidates[] = {quindora::browserCandidate()};
  run.backend =
      quindora::chooseBackend(candidates, [](const std::string& reasons) { return "no page to draw on: " + reasons; },
                              [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  if (!run.backend) return false;
  run.program = std::make_unique<quindora::Program>(*run.backend, quindora::tutorProgram(&observer), &observer);
  run.program->run();
  return true;
}

void startUnlessRunning() {
  if (run.program && !run.program->ended()) return;
  startNow();
}

void afterStep(void*) {
  afterStepSet = false;
  if (std::exchange(stopAsked, false)) stopNow();
  if (std::exchange(startAsked, false)) startUnlessRunning();
}

// True when the call must wait until the program's step is over.
bool waitForStep() {
  const bool stepping = run.program && run.program->driver().stepping();
  if (!stepping && !afterStepSet) return false;
  if (!afterStepSet) emscripten_async_call(afterStep, nullptr, 0);
  afterStepSet = true;
  return true;
}

}  // namespace

// Starts a run of the tutor on the course built in; nothing while one runs.
extern "C" EMSCRIPTEN_KEEPALIVE void quindora_run_start() {
  if (waitForStep()) {
    startAsked = true;
    return;
  }
  startUnlessRunning();
}

// Ends the run there is: its task frames, console and timers go, and the
// device lets the page go (quindora_web_close).
extern "C" EMSCRIPTEN_KEEPALIVE void quindora_run_stop() {
  if (waitForStep()) {
    stopAsked = true;
    startAsked = false;
    return;
  }
  stopNow();
}

int main() {
  if (!startNow()) return 1;
  return run.program->ended() ? run.program->outcome().status : 0;
}
