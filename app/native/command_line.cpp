/*
 * Sorts the program's arguments into one action and carries out each action that doesn't start the
 * tutor. readCommandLine writes nothing: it walks the arguments in order, returns at the first
 * option that settles the matter or the first argument it can't take, and otherwise ends with the
 * course file name it kept, if there was one. answerCommandLine then picks the stream and the exit
 * status from that result. For a check, the problems and the closing summary line come from a
 * single reading of the file.
 */
#include "app/native/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "content/course_file/course_file.h"
#include "po/messages.h"

namespace quindora {
namespace {

constexpr std::string_view kOptions[] = {"--check", "--help", "--version"};

// The option ARG names, whole or shortened ("--he"); empty when it names
// none. (No two options begin alike, so no shortening is ambiguous.)
std::string_view optionNamed(std::string_view arg) {
  // The test asks whether the option begins with ARG, so "--he" finds "--help" but "--helpx" finds
  // nothing. A bare "--", which is what "--=x" leaves before its "=", begins every option; the
  // size test keeps it from naming the first one.
  for (std::string_view option : kOptions) {
    if (arg.size() > 2 && option.starts_with(arg)) return option;
  }
  return {};
}

void writeUsage(std::FILE* stream) {
  std::fputs(_("Usage: quindora [OPTION] [COURSE]\n"), stream);
}

// Each paragraph is a message of its own, with the blank lines between them outside the
// translations, so rewording one paragraph leaves the translations of the others matching.
void writeHelp() {
  writeUsage(stdout);
  std::fputs(_("Takes one learner through a programmed course of 76 short frames, in\n"
               "Portuguese, on reflex behaviour: the learner types the missing word of\n"
               "each frame and is told at once whether it is right.\n"),
             stdout);
  std::fputs("\n", stdout);
  std::fputs(_("With no option the tutor starts, on the course built in or on the course\n"
               "file COURSE (a .curso file a teacher writes; the teacher's guide tells\n"
               "how). A course file with problems does not start: they are printed, as\n"
               "--check prints them, and the program exits with status 1.\n"),
             stdout);
  std::fputs("\n", stdout);
  std::fputs(_("The tutor opens a window of its own when a graphical display is there\n"
               "(DISPLAY or WAYLAND_DISPLAY is set) and the window opens; otherwise it\n"
               "runs in the terminal it was started from, which must be at least 80\n"
               "columns by 30 rows. With neither, it says why and exits with status 1.\n"),
             stdout);
  std::fputs("\n", stdout);
  std::fputs(_("Options:\n"
               "      --check COURSE  print every problem of the course file COURSE, each\n"
               "                      as COURSE:LINE:COLUMN: and what to do, and exit:\n"
               "                      status 0 when it is sound, 1 when it is not\n"
               "      --help          display this help and exit\n"
               "      --version       output version information and exit\n"),
             stdout);
  std::fputs("\n", stdout);
  std::fputs(_("Environment:\n"
               "  DISPLAY, WAYLAND_DISPLAY   the display to open the window on; with\n"
               "                             neither set, the terminal is used\n"
               "  SDL_VIDEODRIVER            the video driver SDL is to use instead\n"
               "  TERM                       the type of the terminal\n"
               "  LC_ALL, LC_MESSAGES, LANG  the language of these messages: English,\n"
               "                             or Brazilian Portuguese under pt_BR\n"
               "  LC_CTYPE                   the characters typed and shown; in the\n"
               "                             terminal, UTF-8 draws boxes and accents\n"),
             stdout);
  std::fputs("\n", stdout);
  std::fputs(_("The keys are in the manual: man quindora\n"), stdout);
}

void writeVersion() {
  // Kept out of _(), so this line reads the same in every language.
  std::printf("quindora %s\n", QUINDORA_VERSION);
  std::fputs(_("Copyright (C) 2026 Quindora maintainers.\n"
               "Free software under the MIT licence: you may use, copy, change and\n"
               "give it away. There is NO WARRANTY, to the extent permitted by law.\n"),
             stdout);
}

}  // namespace

CommandLine readCommandLine(std::span<const char* const> args) {
  bool options = true;
  CommandLine line;
  auto refuse = [](std::string why) { return CommandLine{CommandLine::Action::Refuse, {}, std::move(why)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // This has to come before the test for a leading "-", which "--" would also pass and then be
    // refused. After it, a name such as "-a.curso" is taken as a course file.
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.starts_with("-") && arg != "-") {
      // In "--ch=a.curso" the "=" is at 4, so "--ch" is looked up and "a.curso" is the value.
      // Without "=", find gives npos and substr keeps the whole argument.
      const std::size_t equals = arg.find('=');
      const std::string_view option = optionNamed(arg.substr(0, equals));
      if (option == "--help" && equals == std::string_view::npos) return {CommandLine::Action::Help, {}, {}};
      if (option == "--version" && equals == std::string_view::npos) return {CommandLine::Action::Version, {}, {}};
      if (option == "--check") {
        if (equals != std::string_view::npos) {
          return {CommandLine::Action::Check, std::string(arg.substr(equals + 1)), {}};
        }
        // The next argument is taken as it stands, even with a leading dash: "--check --help"
        // checks a file named "--help". Whatever follows it is not read.
        if (i + 1 == args.size()) return refuse(_("option '--check' requires an argument"));
        return {CommandLine::Action::Check, args[i + 1], {}};
      }
      const std::string given(arg);
      // Only --help and --version with a "=" get here. The message gives the full name, so
      // "--he=x" is answered about '--help'.
      if (!option.empty()) {
        const std::string name(option);
        return refuse(messageText(_("option '%s' doesn't allow an argument"), name.c_str()));
      }
      return refuse(messageText(_("unrecognized option '%s'"), given.c_str()));
    } else if (line.courseFile.empty() && !arg.empty()) {
      // Kept without returning, so an option further on still decides: "a.curso --help" gives the
      // help. An empty argument is not kept, because an empty courseFile already means the
      // built-in course.
      line.courseFile = arg;
    } else {
      const std::string given(arg);
      return refuse(messageText(_("unexpected argument '%s'"), given.c_str()));
    }
  }
  return line;
}

// Every problem of the course file, as the checker prints them; status 0
// when it is sound, else 1.
int checkCourse(const std::string& path) {
  const LoadedFile loaded = loadCourseFile(path);
  if (!loaded.bytes) {
    std::fprintf(stderr, "quindora: %s\n", loaded.failure.c_str());
    return 1;
  }
  const CourseReading reading = readCourseFile(*loaded.bytes);
  for (const CourseProblem& problem : reading.problems) std::printf("%s\n", problemLine(path, problem).c_str());
  // The course being there decides the status, not the length of the problem list: a reading can
  // print problems and still give a course and status 0.
  if (reading.course) {
    // TRANSLATORS: %s is the file, %d the number of its main frames.
    std::printf("%s\n", messageText(_("%s: the course is sound (main frames: %d)"), path.c_str(),
                                     reading.course->mainFrames).c_str());
  }
  return reading.course ? 0 : 1;
}

int answerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::Run:
      return 0;
    case CommandLine::Action::Check: {
      const int status = checkCourse(line.courseFile);
      // A failed write leaves the switch for the shared test below, which then gives status 1 in
      // place of the check's own result.
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) break;
      return status;
    }
    // A refusal writes to standard error alone and returns at once, so the test of standard output
    // below doesn't apply to it.
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "quindora: %s\n", line.refusal.c_str());
      writeUsage(stderr);
      std::fputs(_("Try 'quindora --help' for more information.\n"), stderr);
      return 2;
    case CommandLine::Action::Help:
      writeHelp();
      break;
    case CommandLine::Action::Version:
      writeVersion();
      break;
  }
  // As GNU programs: an answer that did not reach its reader is a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // Saved first, because looking up the translation and printing may change errno.
    const int error = errno;
    std::fprintf(stderr, "quindora: %s\n", messageText(_("write error: %s"), std::strerror(error)).c_str());
    return 1;
  }
  return 0;
}

}  // namespace quindora
