// A run ended by its host where it stands, and another started on the same
// backend over another course, as the page does for "Começar de novo": the
// old run leaves nothing (no task frame, no word to its observer), and the
// new one starts at the credits and runs to its own end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/tutor_program.h"
#include "backends/headless/headless_backend.h"
#include "console/row_text.h"
#include "console/task.h"
#include "content/course.h"
#include "tests/support/forwarding_backend.h"
#include "tests/support/scripted_console.h"
#include "tutor/tutor_observer.h"

namespace quindora {
namespace {

// The headless backend hosted as the page hosts a run: drive returns at
// once, and the test gives the program its waits when it likes.
class LaterHost final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  void drive(ProgramDriver& driver) override { driver_ = &driver; }
  // Gives the program its next wait; false once it has ended.
  bool step() { return driver_ && driveOneWait(*this, *driver_); }
  void shutdown() override { ++shutdowns; }
  int shutdowns = 0;

 private:
  ProgramDriver* driver_ = nullptr;
};

struct PhaseLog final : TutorObserver {
  void phaseEntered(TutorPhase phase) override { events.push_back("phase " + std::to_string(static_cast<int>(phase))); }
  void runStarted(int startFrame) override { events.push_back("run " + std::to_string(startFrame)); }
  void frameAsked(std::string_view label) override { events.push_back("asked " + std::string(label)); }
  void replyJudged(std::string_view, std::string_view reply, Verdict, double) override {
    events.push_back("judged " + std::string(reply));
  }
  void panelOpened(int, int, bool) override { events.push_back("panel"); }
  void restarted() override { events.push_back("restarted"); }
  void ended(EndReason reason) override { events.push_back("ended " + std::to_string(static_cast<int>(reason))); }
  std::vector<std::string> events;
};

struct Shots final : HeadlessObserver {
  void onShot(const ScreenModel& screen, double) override {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row) text += rowText(screen, row) + "\n";
    shots.push_back(text);
  }
  void onBeep() override {}
  void onTone(double, double) override {}
  std::vector<std::string> shots;
};

TEST(RunAgain, AStoppedRunLeavesNothingAndTheNextStartsAtTheCredits) {
  // The first run: to frame 3, a wrong reply, stopped in its rejection's
  // pause. The second, on a course of one frame: a shot of its first
  // screen, then the frame, right, and A on the panel.
  Shots screens;
  HeadlessBackend headless(test::ScriptedConsole::parse("x{Enter}3{Enter}errado{Enter}{shot}x{Enter}1{Enter}certo{Enter}a"),
                           screens);
  LaterHost host(headless);
  const std::size_t framesBefore = liveTaskFrames;

  PhaseLog firstLog;
  auto first = std::make_unique<Program>(host, tutorProgram(&firstLog), &firstLog);
  first->run();
  while (firstLog.events.empty() || firstLog.events.back() != "judged errado") ASSERT_TRUE(host.step());
  ASSERT_TRUE(host.step());  // into the rejection's pause
  EXPECT_EQ(first->driver().waiting(), ProgramWait::Slice);
  EXPECT_GT(liveTaskFrames, framesBefore);
  first.reset();
  EXPECT_EQ(liveTaskFrames, framesBefore);
  EXPECT_EQ(host.shutdowns, 0);
  const std::vector<std::string> firstEvents = firstLog.events;

  Course oneFrame = builtInCourse();
  oneFrame.frameTable = "\"01- \",\"Um texto com .......\",\"certo\",\" \"\n\"    \",\"Fim.\",\" \",\" \"\n";
  oneFrame.mainFrames = 1;
  PhaseLog secondLog;
  Program second(host, tutorProgram(oneFrame, &secondLog), &secondLog);
  second.run();
  while (host.step()) {
  }
  ASSERT_TRUE(second.ended());
  EXPECT_EQ(second.outcome().reason, EndReason::Quit);
  EXPECT_EQ(host.shutdowns, 1);
  EXPECT_EQ(firstLog.events, firstEvents);  // nothing more to the old run's observer
  EXPECT_EQ(secondLog.events, (std::vector<std::string>{"phase 0", "phase 1", "phase 2", "run 1", "asked 01- ",
                                                         "phase 3", "judged certo", "panel", "phase 4", "ended 0"}));
  ASSERT_FALSE(screens.shots.empty());
  EXPECT_NE(screens.shots.front().find(std::string(builtInCourse().creditLine(1))), std::string::npos)
      << screens.shots.front();
  EXPECT_EQ(liveTaskFrames, framesBefore);
}

}  // namespace
}  // namespace quindora
