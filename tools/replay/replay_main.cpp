// quindora-replay: runs the real tutor over the real course (or over the
// course of a course file) on the headless backend, typing the keys of a
// script, and prints what the screen shows.
//
//   quindora-replay [--clock SECONDS] [--png DIR] [--course FILE] SCRIPT
//   (SCRIPT may be -)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/tutor_program.h"
#include "backends/headless/headless_backend.h"
#include "backends/headless/script_reader.h"
#include "content/course.h"
#include "content/course_file/course_file.h"
#include "tools/replay/output/png_writer.h"
#include "tools/replay/output/screen_dump.h"

namespace quindora {
namespace {

constexpr int kBadUsage = 2;

int usage(const std::string& why) {
  std::cerr << "quindora-replay: " << why << "\n"
            << "usage: quindora-replay [--clock SECONDS] [--png DIR] [--course FILE] SCRIPT\n";
  return kBadUsage;
}

// Prints shots and sound events on standard output as they happen.
class ReplayPrinter final : public HeadlessObserver {
 public:
  explicit ReplayPrinter(std::string pngDirectory) : pngDirectory_(std::move(pngDirectory)) {}

  void onShot(const ScreenModel& screen, double clockSeconds) override {
    // Counted before use, so the first shot is 1, and the text dump and the PNG name carry the
    // same number.
    ++shots_;
    std::fputs(dumpScreen(screen, shots_, clockSeconds).c_str(), stdout);
    if (!pngDirectory_.empty()) {
      std::string error;
      if (!writeScreenPng(screen, pngDirectory_ + "/shot-" + std::to_string(shots_) + ".png", error)) {
        // A failed PNG is reported on standard error and the replay carries on, so the text output
        // stays complete.
        std::cerr << "quindora-replay: " << error << "\n";
        pngFailed_ = true;
      }
    }
  }
  // Sounds go through the same stdio stream as the shots, which keeps them in the order they
  // happened.
  void onBeep() override { std::fputs("--- beep\n", stdout); }
  void onTone(double hz, double ticks) override { std::printf("--- tone %g %g\n", hz, ticks); }

  bool pngFailed() const { return pngFailed_; }

 private:
  std::string pngDirectory_;
  int shots_ = 0;
  bool pngFailed_ = false;
};

// Leaves `text` untouched when the file does not open; a dash reads standard input to its end.
bool readAll(const std::string& path, std::string& text) {
  std::ostringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    buffer << file.rdbuf();
  }
  text = buffer.str();
  return true;
}

int replay(int argc, char** argv) {
  // Ten in the morning, as seconds since midnight, unless --clock says otherwise.
  double clock = 36000.0;
  std::string pngDirectory;
  std::string scriptPath;
  std::string coursePath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--clock" && i + 1 < argc) {
      char* end = nullptr;
      clock = std::strtod(argv[++i], &end);
      // A rest such as the x of 12x leaves *end on a character, an empty argument leaves end at
      // its start, and the negated range test also turns NaN away.
      if (*end != '\0' || end == argv[i] || !(clock >= 0 && clock < 86400)) return usage("--clock takes seconds from 0 to 86399.99");
    } else if (arg == "--course" && i + 1 < argc) {
      coursePath = argv[++i];
    } else if (arg == "--png" && i + 1 < argc) {
      pngDirectory = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      // An option given last without its value, as in a final --clock, lands here too; a lone dash
      // does not and is taken as the script.
      return usage("unknown option " + arg);
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return usage("one script only");
    }
  }
  if (scriptPath.empty()) return usage("no script given");

  std::string text;
  if (!readAll(scriptPath, text)) return usage("cannot read " + scriptPath);
  ScriptReadResult script = readScript(text);
  if (!script.ok) return usage(scriptPath + ": " + script.error);

  // A course with problems never starts, as in the program.
  std::shared_ptr<const Course> course;
  if (!coursePath.empty()) {
    const LoadedFile loaded = loadCourseFile(coursePath);
    if (!loaded.bytes) return usage(loaded.failure);
    CourseReading reading = readCourseFile(*loaded.bytes);
    for (const CourseProblem& problem : reading.problems) std::cerr << problemLine(coursePath, problem) << "\n";
    // The problems have been listed by now; status 1 sets a rejected course apart from the 2 that
    // usage() returns.
    if (!reading.course) return 1;
    course = std::make_shared<const Course>(std::move(*reading.course));
  }

  ReplayPrinter printer(pngDirectory);
  HeadlessBackend backend(std::move(script.items), printer, clock);
  // Has to be asked for before the run, since the last screen is fetched after it and printed as
  // one more numbered shot.
  backend.keepPresentedScreen();
  // A null course means no --course was given, and the overload without a course runs instead.
  const ProgramOutcome outcome = course ? runTutorProgram(backend, *course) : runTutorProgram(backend);
  // The console presents before the program ends, however it ends.
  if (backend.presentedScreen()) printer.onShot(*backend.presentedScreen(), backend.shownClockSeconds());
  // Running out of script counts as success; otherwise the program's own status becomes the exit
  // status of the replay.
  if (outcome.reason == EndReason::ScriptEnded) {
    std::fputs("--- script ended\n", stdout);
    return 0;
  }
  std::printf("--- exit %d\n", outcome.status);
  return outcome.status;
}

}  // namespace
}  // namespace quindora

int main(int argc, char** argv) { return quindora::replay(argc, argv); }
