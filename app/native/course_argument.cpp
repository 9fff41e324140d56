/*
 * Turns a course path into a course ready to run or a status to exit with. An unreadable file is
 * reported on standard error alone, while a course kept from starting may also get the problem
 * screen, which needs its own backend because the tutor's is not chosen yet.
 */
#include "app/native/course_argument.h"

#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "app/problem_screen.h"
#include "app/program.h"
#include "backends/window/window.h"
#include "content/course_file/course_file.h"
#include "po/messages.h"

namespace quindora {

CourseArgument readCourseArgument(const std::string& path) {
  if (path.empty()) return {};
  const LoadedFile loaded = loadCourseFile(path);
  if (!loaded.bytes) {
    std::fprintf(stderr, "quindora: %s\n", loaded.failure.c_str());
    return {nullptr, 1};
  }
  CourseReading reading = readCourseFile(*loaded.bytes);
  std::vector<std::string> problems;
  for (const CourseProblem& problem : reading.problems) {
    problems.push_back(problemLine(path, problem));
    std::fprintf(stderr, "%s\n", problems.back().c_str());
  }
  // Printed problems don't stop a course that the reader still gave.
  if (reading.course) return {std::make_shared<const Course>(std::move(*reading.course)), 0};

  std::fprintf(stderr, "quindora: %s\n",
               messageText(_("the course cannot start until its problems are mended; check it "
                             "again with: quindora --check %s"),
                           path.c_str())
                   .c_str());
  if (!isatty(STDIN_FILENO)) {
    const BackendCandidate window[] = {windowCandidate()};
    // The second callback drops what it is told, and a window that doesn't open leaves the status
    // at 1 all the same.
    std::unique_ptr<Backend> backend =
        chooseBackend(window, [](const std::string& reasons) { return reasons; }, [](const std::string&) {});
    if (backend) runProgram(*backend, problemScreen(std::move(problems), path));
  }
  return {nullptr, 1};
}

}  // namespace quindora
