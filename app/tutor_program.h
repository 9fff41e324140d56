// The program every edition runs: the tutor over the course built in, or
// over a course read from a course file. The
// window and terminal's main and the replay tool run it with
// runTutorProgram; the browser's page hosts it as a Program of its own.
#pragma once

#include <memory>

#include "app/program.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/task.h"

namespace quindora {

struct Course;

// The tutor's task on a console: the program, for a Program to run, with
// `observer` (if any) told what happens; on `course`, or the built-in one.
ProgramMaker tutorProgram(TutorObserver* observer = nullptr, std::shared_ptr<const Course> course = nullptr);

// Runs the tutor to its end on the backend's blocking waits, and shuts the
// backend down after it.
ProgramOutcome runTutorProgram(Backend& backend, TutorObserver* observer = nullptr,
                               std::shared_ptr<const Course> course = nullptr);

}  // namespace quindora
