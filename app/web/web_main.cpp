// The tutor in a web browser: the same program on the page's canvas,
// keyboard and speaker (backends/browser). Every course reaches it as a
// course file's bytes, which the page hands over (page_course_library.js)
// and the course file reader reads at a run's start (bytes read before are
// not read again); a course with problems starts no run, and the page is
// told them. main tells the page that a run can start and returns; the
// page starts one once it has its course, and hosts it from then on, from
// its input handlers and timers, until it ends. The page may end a run and
// start another, on the same course or another (quindora_run_stop,
// quindora_run_start), without a reload.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/program.h"
#include "app/tutor_program.h"
#include "app/web/page_observer.h"
#include "backends/browser/browser.h"
#include "content/course_file/course_file.h"

extern "C" {
// Calls quindora_after_step once the page's current event is over
// (page_events.js): a timer of the page, not emscripten's main-loop library.
void quindora_page_after_step(void);
// The page's course file (page_course_library.js): its size, -1 for none;
// its bytes, copied to `to`; and the word that a run can start.
int quindora_page_course_size(void);
void quindora_page_course_copy(char* to);
void quindora_page_program_ready(void);
}

namespace {

// The page's run: it outlives main, for as long as the page is open.
struct PageRun {
  // The course the run is on; kept until the next run's start.
  std::optional<quindora::Course> course;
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

// The last course file read, and what the reader made of it: a run on the
// same bytes again (the ended page's new run) reads nothing.
struct ReadCourse {
  std::string bytes;
  quindora::CourseReading reading;
};
std::optional<ReadCourse> lastRead;

void stopNow() {
  // The program's frames and console first: they use the backend.
  run.program.reset();
  run.backend.reset();
}

// The page's course, read (once for the same bytes); the page is told what
// the reader found.
std::optional<quindora::Course> pageCourse() {
  const int size = quindora_page_course_size();
  if (size < 0) return std::nullopt;
  if (static_cast<std::size_t>(size) > quindora::kCourseFileLimit) {
    observer.courseTooLarge();
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0) quindora_page_course_copy(bytes.data());
  if (!lastRead || lastRead->bytes != bytes) {
    quindora::CourseReading reading = quindora::readCourseFile(bytes);
    lastRead = ReadCourse{std::move(bytes), std::move(reading)};
  }
  observer.courseRead(lastRead->reading);
  return lastRead->reading.course;
}

// Starts a run on the page's course; false when it has none, or one with
// problems, or there is no page to draw on.
bool startNow() {
  stopNow();
  run.course = pageCourse();
  if (!run.course) return false;
  const quindora::BackendCandidate candidates[] = {quindora::browserCandidate()};
  run.backend =
      quindora::chooseBackend(candidates, [](const std::string& reasons) { return "no page to draw on: " + reasons; },
                              [](const std::string& line) { std::fputs((line + "\n").c_str(), stderr); });
  if (!run.backend) return false;
  run.program =
      std::make_unique<quindora::Program>(*run.backend, quindora::tutorProgram(*run.course, &observer), &observer);
  run.program->run();
  return true;
}

void startUnlessRunning() {
  if (run.program && !run.program->ended()) return;
  startNow();
}

void afterStep() {
  afterStepSet = false;
  if (std::exchange(stopAsked, false)) stopNow();
  if (std::exchange(startAsked, false)) startUnlessRunning();
}

// True when the call must wait until the program's step is over.
bool waitForStep() {
  const bool stepping = run.program && run.program->driver().stepping();
  if (!stepping && !afterStepSet) return false;
  if (!afterStepSet) quindora_page_after_step();
  afterStepSet = true;
  return true;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quindora_after_step() { afterStep(); }

// Starts a run of the tutor on the page's course; nothing while one runs.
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
  quindora_page_program_ready();
  return 0;
}
