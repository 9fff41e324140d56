// The program every edition runs: the tutor over a course (the one built
// in, unless another is given). The window and terminal's main and the
// replay tool run it with runTutorProgram; the browser's page hosts it as
// a Program of its own, which it may end and start again.
#pragma once

#include "app/program.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/task.h"
#include "content/course.h"

namespace quindora {

// The tutor's task on a console over `course` (which outlives the run),
// for a Program to run, with `observer` (if any) told what happens.
ProgramMaker tutorProgram(const Course& course, TutorObserver* observer = nullptr);
// The same over the course built in.
ProgramMaker tutorProgram(TutorObserver* observer = nullptr);

// Runs the tutor to its end on a backend whose host blocks, and shuts the
// backend down after it: over the course built in, or over `course`.
ProgramOutcome runTutorProgram(Backend& backend, TutorObserver* observer = nullptr);
ProgramOutcome runTutorProgram(Backend& backend, const Course& course, TutorObserver* observer = nullptr);

}  // namespace quindora
