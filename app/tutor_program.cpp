#include "app/tutor_program.h"

#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tutor/tutor.h"

namespace quindora {

Task<void> tutorProgram(Console& console) {
  FrameTable table(courseFrameTable(), console);
  co_await runTutor(console, table);
}

ProgramOutcome runTutorProgram(Backend& backend) { return runProgram(backend, tutorProgram); }

}  // namespace quindora
