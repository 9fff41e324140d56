#include "app/tutor_program.h"

#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tutor/tutor.h"

namespace quindora {

namespace {

Task<void> runCourse(Console& console, TutorObserver* observer, std::shared_ptr<const Course> course) {
  FrameTable table(course ? std::string_view(course->frameTable) : courseFrameTable(), console);
  co_await runTutor(console, table, observer);
}

}  // namespace

ProgramMaker tutorProgram(TutorObserver* observer, std::shared_ptr<const Course> course) {
  return [observer, course](Console& console) { return runCourse(console, observer, course); };
}

ProgramOutcome runTutorProgram(Backend& backend, TutorObserver* observer, std::shared_ptr<const Course> course) {
  return runProgram(backend, tutorProgram(observer, std::move(course)), observer);
}

}  // namespace quindora
