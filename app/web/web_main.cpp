// The tutor in a web browser: the same program on the page's canvas,
// keyboard and speaker (backends/browser). main starts it and returns once
// it waits; from then on the page drives it, from its input handlers and
// timers, until it ends.
#include <cstdio>
#include <memory>
#include <string>

#include "app/program.h"
#include "app/tutor_program.h"
#include "app/web/page_observer.h"
#include "backends/browser/browser.h"

int main() {
  const quindora::BackendCandidate candidates[] = {quindora::browserCandidate()};
  // The page's program: it outlives main, for as long as the page is open.
  static std::unique_ptr<quindora::Backend> backend =
      quindora::chooseBackend(candidates, [](const std::string& reasons) { return "no page to draw on: " + reasons; },
                              [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  if (!backend) return 1;
  // What happens is told to the page's scripts (page_events.js).
  static quindora::PageObserver observer;
  static quindora::Program program(*backend, quindora::tutorProgram(&observer), &observer);
  program.start();
  if (!program.ended()) backend->drive(program);
  return program.ended() ? program.outcome().status : 0;
}
