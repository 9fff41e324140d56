// The program's driver as its host uses it: input delivered is kept for
// the program and never lets it go on by itself; the program goes on only
// when its host says all has been delivered, or its slice is over; a close
// delivered in a pause ends it at once; and its host hears once of a report
// and of the end; and a program its console halts inside a task goes,
// every frame under way with it, and does nothing more.
#include "console/program_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/row_text.h"
#include "console/task.h"
#include "tests/support/null_backend.h"

namespace quindora {
namespace {

InputEvent key(char c) { return InputEvent::of(keys::character(static_cast<std::uint8_t>(c))); }
const InputEvent kClose = InputEvent::of(InputEvent::Type::Close);
const InputEvent kBreak = InputEvent::of(InputEvent::Type::Break);

struct HostLog final : ProgramHost {
  void reportShown() override { heard.push_back("report"); }
  void programEnded(const ProgramOutcome& outcome) override {
    heard.push_back("ended " + std::to_string(static_cast<int>(outcome.reason)) + " " + std::to_string(outcome.status));
  }
  std::vector<std::string> heard;
};

// Waits a slice, then reads a line; `line` gets it.
Task<void> pauseThenRead(Console& console, std::string& line, bool& paused) {
  co_await console.waitSlice();
  paused = true;
  line = co_await console.readLine("");
}

TEST(ProgramDriver, KeepsWhatIsDeliveredUntilItsHostLetsTheProgramGoOn) {
  NullBackend device;
  Console console(device);
  std::string line;
  bool paused = false;
  HostLog host;
  ProgramDriver driver(console, pauseThenRead(console, line, paused), &host);
  driver.start();
  ASSERT_EQ(driver.waiting(), ProgramWait::Slice);
  // Typed during the pause: held, the pause goes on.
  for (const char c : std::string("ab\r")) driver.deliver(key(c));
  EXPECT_FALSE(paused);
  EXPECT_EQ(driver.waiting(), ProgramWait::Slice);
  // The pause over, the line typed in it is read without another wait.
  driver.sliceOver();
  EXPECT_TRUE(paused);
  EXPECT_TRUE(driver.ended());
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(host.heard, (std::vector<std::string>{"ended 0 0"}));
}

TEST(ProgramDriver, EndsAtOnceOnACloseInAPauseAndOnTheKeyAfterAReport) {
  const struct {
    const char* what;
    std::vector<InputEvent> delivered;  // then inputDelivered, in an event wait
    std::vector<std::string> heard;
  } cases[] = {
      {"closed in the pause", {kClose}, {"ended 3 0"}},
      {"Ctrl+Break in a line, then a key", {kBreak}, {"report"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NullBackend device;
    Console console(device);
    std::string line;
    bool paused = false;
    HostLog host;
    ProgramDriver driver(console, pauseThenRead(console, line, paused), &host);
    driver.start();
    for (const InputEvent& event : c.delivered) driver.deliver(event);
    if (!driver.ended()) driver.sliceOver();
    EXPECT_EQ(host.heard, c.heard);
    if (driver.ended()) {
      EXPECT_FALSE(paused);
      EXPECT_EQ(driver.outcome().reason, EndReason::Closed);
      continue;
    }
    // The report is up: a key delivered ends the program only once its
    // host has delivered all.
    ASSERT_EQ(driver.waiting(), ProgramWait::Event);
    driver.deliver(key('x'));
    EXPECT_FALSE(driver.ended());
    driver.inputDelivered();
    EXPECT_TRUE(driver.ended());
    EXPECT_EQ(driver.outcome().reason, EndReason::Break);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"report", "ended 1 0"}));
  }
}

// Sets `gone` as the frame that holds it is destroyed.
struct FrameGuard {
  bool& gone;
  ~FrameGuard() { gone = true; }
};

// Halts the program two tasks down, then tries to go on.
Task<void> haltInside(Console& console, bool& gone, void (*halt)(Console&)) {
  FrameGuard guard{gone};
  co_await console.waitSlice();
  halt(console);
  console.printText("after");
  console.checkBreak();
  co_await console.beep();
  co_await console.waitKey();
  console.printText("never");
}

Task<void> outerTask(Console& console, bool& gone, void (*halt)(Console&)) {
  co_await haltInside(console, gone, halt);
  console.endProgram();
}

TEST(ProgramDriver, AProgramHaltedInsideATaskGoesWithEveryFrameAndDoesNothingMore) {
  const struct {
    const char* what;
    void (*halt)(Console&);
    std::vector<std::string> heard;  // once halted, then after a key
  } cases[] = {
      {"leaves", [](Console& c) { c.endProgram(); }, {"ended 0 0"}},
      {"a run-time error", [](Console& c) { c.fatalError(RuntimeError::Overflow); }, {"report", "ended 2 1"}},
      {"Ctrl+Break", [](Console& c) { c.deliver(kBreak); c.checkBreak(); }, {"report", "ended 1 0"}},
      {"two errors", [](Console& c) { c.setColor(99); c.fatalError(RuntimeError::Overflow); }, {"report", "ended 2 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NullBackend device;
    Console console(device);
    HostLog host;
    bool gone = false;
    const std::size_t framesBefore = liveTaskFrames;
    ProgramDriver driver(console, outerTask(console, gone, c.halt), &host);
    driver.start();
    driver.sliceOver();
    EXPECT_TRUE(gone);
    EXPECT_EQ(liveTaskFrames, framesBefore);
    EXPECT_EQ(host.heard, std::vector<std::string>{c.heard[0]});
    if (!driver.ended()) {
      EXPECT_EQ(driver.waiting(), ProgramWait::Event);
      driver.deliver(key('x'));
      driver.inputDelivered();
    }
    EXPECT_TRUE(driver.ended());
    EXPECT_EQ(host.heard, c.heard);
    std::string shown;
    for (int row = 1; row <= 30; ++row) shown += rowText(console.screen(), row) + "\n";
    EXPECT_EQ(shown.find("after"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("never"), std::string::npos) << shown;
    // Ended, it takes nothing more and tells nothing more.
    driver.deliver(key('x'));
    driver.inputDelivered();
    EXPECT_EQ(host.heard, c.heard);
  }
}

}  // namespace
}  // namespace quindora
