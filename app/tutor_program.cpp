#include "app/tutor_program.h"

#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tutor/tutor.h"

namespace quindora {

namespace {

Task<void> runCourse(Console& console, TutorObserver* observer) {
  co_await runTutor(console, builtInCourse(), observer);
}

}  // namespace

ProgramMaker tutorProgram(TutorObserver* observer) {
  return [observer](Console& console) { return runCourse(console, observer); };
}

ProgramOutcome runTutorProgram(Backend& backend, TutorObserver* observer) {
  return runProgram(backend, tutorProgram(observer), observer);
}

}  // namespace quindora
