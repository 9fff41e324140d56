// quindora: the tutor in a window on the desktop, or in the terminal when
// there is no display to open a window on, on the course built in or on a
// course file; --check, --help and --version answer and leave.
#include <clocale>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "app/native/command_line.h"
#include "app/native/course_argument.h"
#include "app/native/users_language.h"
#include "app/tutor_program.h"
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

  const quindora::CourseArgument chosen = quindora::readCourseArgument(line.courseFile);
  if (chosen.failureStatus) return chosen.failureStatus;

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
  return (chosen.course ? quindora::runTutorProgram(*backend, *chosen.course)
                        : quindora::runTutorProgram(*backend))
      .status;
}
