// quindora: the tutor in a window on the desktop, or in the terminal when
// there is no display to open a window on, on the course built in or on a
// course file; --check, --help and --version answer and leave.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/native/command_line.h"
#include "app/problem_screen.h"
#include "app/native/users_language.h"
#include "app/tutor_program.h"
#include "content/course.h"
#include "content/course_file/course_file.h"
#include "backends/terminal/terminal.h"
#include "backends/window/window.h"
#include "po/messages.h"

int main(int argc, char** argv) {
  // Only the character type follows the user's locale: typed text and the
  // terminal's UTF-8 depend on it. Numbers, read or written, never do. The
  // program's own lines are in the user's language.
  std::setlocale(LC_CTYPE, "");
  quindora::speakUsersLanguage();
  const quindora::CommandLine line =
      quindora::readCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
  if (line.action != quindora::CommandLine::Action::Run) return quindora::answerCommandLine(line);

  // A course file is read whole before anything opens: one with problems
  // never starts.
  std::shared_ptr<const quindora::Course> course;
  if (!line.courseFile.empty()) {
    const quindora::LoadedFile loaded = quindora::loadCourseFile(line.courseFile);
    if (!loaded.bytes) {
      std::fprintf(stderr, "quindora: %s\n", loaded.failure.c_str());
      return 1;
    }
    quindora::CourseReading reading = quindora::readCourseFile(*loaded.bytes);
    std::vector<std::string> problems;
    for (const quindora::CourseProblem& problem : reading.problems) {
      problems.push_back(quindora::problemLine(line.courseFile, problem));
      std::fprintf(stderr, "%s\n", problems.back().c_str());
    }
    if (!reading.course) {
      std::fprintf(stderr, "quindora: %s\n",
                   quindora::messageText(_("the course cannot start until its problems are mended; check it "
                                           "again with: quindora --check %s"),
                                         line.courseFile.c_str())
                       .c_str());
      // Started without a terminal (a double click on the file), nobody
      // reads standard error: the problems show in the window until a key.
      if (!isatty(STDIN_FILENO)) {
        const quindora::BackendCandidate window[] = {quindora::windowCandidate()};
        std::unique_ptr<quindora::Backend> backend = quindora::chooseBackend(
            window, [](const std::string& reasons) { return reasons; }, [](const std::string&) {});
        if (backend) quindora::runProgram(*backend, quindora::problemScreen(std::move(problems), line.courseFile));
      }
      return 1;
    }
    course = std::make_shared<const quindora::Course>(std::move(*reading.course));
  }

  // The window when a display is there and it opens; else the terminal,
  // when standard input and output are one.
  const quindora::BackendCandidate candidates[] = {quindora::windowCandidate(), quindora::terminalCandidate()};
  std::unique_ptr<quindora::Backend> backend = quindora::chooseBackend(
      candidates,
      [](const std::string& reasons) {
        // TRANSLATORS: %s is each device's reason, in order, joined by "; ".
        return quindora::messageText(_("neither a display nor a terminal is available: %s"), reasons.c_str());
      },
      [](const std::string& said) { std::fprintf(stderr, "%s\n", said.c_str()); });
  if (!backend) return 1;
  return (course ? quindora::runTutorProgram(*backend, *course) : quindora::runTutorProgram(*backend)).status;
}
