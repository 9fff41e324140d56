/*
 * Binds a course and an observer into a maker that creates the tutor's task once a console exists,
 * and hands that maker to runProgram to be run to its end.
 */
#include "app/tutor_program.h"

#include "tutor/tutor.h"

namespace quindora {

namespace {

Task<void> runCourse(Console& console, const Course& course, TutorObserver* observer) {
  co_await runTutor(console, course, observer);
}

}  // namespace

ProgramMaker tutorProgram(const Course& course, TutorObserver* observer) {
  return [&course, observer](Console& console) { return runCourse(console, course, observer); };
}

ProgramMaker tutorProgram(TutorObserver* observer) { return tutorProgram(builtInCourse(), observer); }

// The observer goes both to the tutor's task and to runProgram.
ProgramOutcome runTutorProgram(Backend& backend, TutorObserver* observer) {
  return runProgram(backend, tutorProgram(observer), observer);
}

ProgramOutcome runTutorProgram(Backend& backend, const Course& course, TutorObserver* observer) {
  return runProgram(backend, tutorProgram(course, observer), observer);
}

}  // namespace quindora
