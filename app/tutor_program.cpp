#include "app/tutor_program.h"

#include "app/run_program.h"
#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tutor/tutor.h"

namespace quindora {

ProgramOutcome runTutorProgram(Backend& backend) {
  return runProgram(backend, [](Console& console) {
    FrameTable table(courseFrameTable(), console);
    runTutor(console, table);
  });
}

}  // namespace quindora
