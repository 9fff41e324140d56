// What the tutor tells its observer, through the one entry on the headless
// backend: the events of a run in order, for scripts that wait on each
// screen, restart, break off and end in a run-time error; and that with an
// observer the screens are those without.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/tutor_program.h"
#include "backends/headless/headless_backend.h"
#include "content/reader/frame_table.h"
#include "tutor/tutor_observer.h"
#include "tests/support/scripted_console.h"
#include "tutor/tutor.h"

namespace quindora {
namespace {

// Runs the tutor from a string of scripted keys on the headless backend and compares what its
// observer was told with a written list. EventLog turns each call into one string and Screens each
// shot into text; eventsOf and eventsOfOneFrame build a fresh log, backend and program for every
// script, so no run sees another's events. The last test runs one script twice, with and without
// the observer, and compares the shots instead.
class EventLog final : public TutorObserver {
 public:
  void phaseEntered(TutorPhase phase) override {
    static const char* const names[] = {"credits", "enter", "start", "reply", "panel", "last key"};
    events.push_back(std::string("phase ") + names[static_cast<int>(phase)]);
  }
  void runStarted(int startFrame) override { events.push_back("run " + std::to_string(startFrame)); }
  void frameAsked(std::string_view label) override { events.push_back("asked " + std::string(label)); }
  void replyJudged(std::string_view label, std::string_view reply, Verdict verdict, double seconds) override {
    // Looked up by the enumerator's value, so the order must be that of Verdict; the same holds
    // for the phases above and the end reasons below.
    static const char* const names[] = {"right", "alternate", "wrong"};
    // Room for 15 characters and the terminator: a time with up to 12 digits before the point
    // fits, and snprintf cuts a longer one short instead of overrunning.
    char time[16];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    // The label goes in as it came, with its trailing blank: "03- " and the reply "errado" give
    // "judged 03- [errado] wrong 0.05".
    events.push_back("judged " + std::string(label) + "[" + std::string(reply) + "] " +
                     names[static_cast<int>(verdict)] + " " + time);
  }
  void panelOpened(int passed, int wrong, bool closingReached) override {
    events.push_back("panel " + std::to_string(passed) + " " + std::to_string(wrong) + (closingReached ? " closing" : ""));
  }
  void restarted() override { events.push_back("restarted"); }
  void ended(EndReason reason) override {
    static const char* const names[] = {"quit", "break", "run-time error", "closed", "script ended", "internal error"};
    events.push_back(std::string("ended ") + names[static_cast<int>(reason)]);
  }
  std::vector<std::string> events;
};

struct Screens final : HeadlessObserver {
  void onShot(const ScreenModel& screen, double) override {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row) text += rowText(screen, row) + "\n";
    shots.push_back(text);
  }
  void onBeep() override {}
  void onTone(double, double) override {}
  std::vector<std::string> shots;
};

// Without a maker it runs the full tutor program; the one-frame tests below need their own course
// and so have their own helper.
std::vector<std::string> eventsOf(const std::string& keys, const ProgramMaker& maker = {}) {
  EventLog log;
  Screens screens;
  HeadlessBackend backend(test::ScriptedConsole::parse(keys), screens);
  // The log goes both to the program and to its runner, so what either reports lands in one list,
  // in order.
  runProgram(backend, maker ? maker : tutorProgram(&log), &log);
  return log.events;
}

// Enter prompt, start at frame 3.
const std::string kToFrameThree = "x{Enter}3{Enter}";

// In the third script "x" leaves the credits, Enter leaves the prompt and "3" starts the run.
// "errado" and "reação" are wrong and "reacao" is the alternate, while the bare Enter leaves no
// event; A at frame 04 then opens the panel with 1 passed and 2 wrong. "phase reply" is expected
// once although two frames ask, and the unfinished "res" of the last script is never judged.
TEST(TutorObserver, TellsEachRunsEventsInOrder) {
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> events;
  } cases[] = {
      {"closed on the credits", "{Close}", {"phase credits", "ended closed"}},
      {"the script runs out on the ENTER prompt", "x",
       {"phase credits", "phase enter", "ended script ended"}},
      {"a wrong, an empty and an alternate reply, A, then R and the window closed",
       kToFrameThree + "errado{Enter}{Enter}reação{Enter}reacao{Enter}A{Enter}r{Close}",
       {"phase credits", "phase enter", "phase start", "run 3", "asked 03- ", "phase reply",
        "judged 03- [errado] wrong 0.05", "judged 03- [reação] wrong 0.05", "judged 03- [reacao] alternate 0.06",
        "asked 04- ", "panel 1 2", "phase panel", "restarted", "phase credits", "ended closed"}},
      {"a right reply, F, then A on the panel", kToFrameThree + "resposta{Enter}F{Enter}xa",
       {"phase credits", "phase enter", "phase start", "run 3", "asked 03- ", "phase reply",
        "judged 03- [resposta] right 0.05", "asked 04- ", "panel 1 0", "phase panel", "ended quit"}},
      {"Ctrl+Break while typing a reply", kToFrameThree + "res{Break}x",
       {"phase credits", "phase enter", "phase start", "run 3", "asked 03- ", "phase reply", "phase last key",
        "ended break"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eventsOf(c.keys), c.events);
  }
}

// The events of a course of one frame, with or without its closing record.
std::vector<std::string> eventsOfOneFrame(bool closing, const std::string& keys, ProgramOutcome& outcome) {
  // A record is four quoted fields: label, text, right reply and alternate. The closing one has a
  // blank label and nothing to answer, and mainFrames stays 1 with or without it.
  const std::string table = std::string("\"01- \",\"Um texto com .......\",\"certo\",\" \"\n") +
                            (closing ? "\"    \",\"Fim.\",\" \",\" \"\n" : "");
  EventLog log;
  Screens screens;
  HeadlessBackend backend(test::ScriptedConsole::parse(keys), screens);
  // A coroutine lambda reads its captures through the closure, not from its own frame, so maker,
  // table and log must all live until runProgram returns.
  const ProgramMaker maker = [&](Console& console) -> Task<void> {
    const Course course{.frameTable = table, .credits = {}, .mainFrames = 1};
    co_await runTutor(console, course, &log);
  };
  outcome = runProgram(backend, maker, &log);
  return log.events;
}

// Both halves share the events up to the right reply and differ only in what follows the table's
// last question.
TEST(TutorObserver, TellsOfTheCoursesEndAndOfARunTimeError) {
  const std::vector<std::string> start = {"phase credits", "phase enter", "phase start", "run 1", "asked 01- ",
                                          "phase reply", "judged 01- [certo] right 0.05"};
  // Each call below overwrites it, so its checks must come before the next call.
  ProgramOutcome outcome;
  // The closing record: the panel after the course's end, then A.
  std::vector<std::string> expected = start;
  // One frame passed, none wrong, and "closing" because the closing record was reached.
  expected.insert(expected.end(), {"panel 1 0 closing", "phase panel", "ended quit"});
  EXPECT_EQ(eventsOfOneFrame(true, "x{Enter}1{Enter}certo{Enter}a", outcome), expected);
  EXPECT_EQ(outcome.reason, EndReason::Quit);
  // No closing record: the frame cycle reads past the table's end, Out of
  // DATA, and the key after its report ends the program.
  expected = start;
  expected.insert(expected.end(), {"phase last key", "ended run-time error"});
  EXPECT_EQ(eventsOfOneFrame(false, "x{Enter}1{Enter}certo{Enter}x", outcome), expected);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.reason, EndReason::RuntimeError);
}

// The shots are taken after a wrong reply, after the alternate one and after A, so they cover the
// verdicts and what A leads to.
TEST(TutorObserver, LeavesTheScreensAsWithoutOne) {
  const std::string keys = kToFrameThree + "errado{Enter}{shot}reacao{Enter}{shot}A{Enter}{shot}";
  Screens with;
  Screens without;
  EventLog log;
  // Each run has its own backend and its own parsed script, so the second starts from the first
  // key again.
  HeadlessBackend observed(test::ScriptedConsole::parse(keys), with);
  HeadlessBackend plain(test::ScriptedConsole::parse(keys), without);
  runTutorProgram(observed, &log);
  runTutorProgram(plain);
  EXPECT_EQ(with.shots, without.shots);
  // Two empty lists would also be equal; the count proves that all three {shot} marks were taken.
  EXPECT_EQ(with.shots.size(), 3u);
}

}  // namespace
}  // namespace quindora
