// The tutor's loop over its steps, driven step by step over the real course:
// start selection and its seek, the counters, and restarts that leave
// nothing behind.
#include <gtest/gtest.h>
#include <malloc.h>

#include "content/course.h"
#include "console/program_driver.h"
#include "tests/support/scripted_console.h"
#include "tests/tutor/tutor_rig.h"
#include "tutor/int16_arithmetic.h"
#include "tutor/tutor.h"

namespace quindora {
namespace {

using test::ScriptedConsole;
using test::startAt;
using test::TutorRig;

TEST(StartSelection, RefusedNumbersBeepAndLeaveTheCountersAtZero) {
  TutorRig t(startAt("0") + "55{Enter}{Enter}   {Enter}0.5{Enter}-0.4{Enter}100{Enter}7.9{Enter}");
  ASSERT_TRUE(t.runUntil(Step::SeekStartFrame));
  EXPECT_EQ(t.rig.observer.count("beep"), 7);
  EXPECT_EQ(t.tutor.progress.startNumber, 7.0f);
  EXPECT_EQ(t.tutor.progress.questionCount, 0);
  EXPECT_EQ(t.tutor.progress.errorCount, 0);
  EXPECT_EQ(t.tutor.progress.seekCount, 0);
  EXPECT_EQ(t.tutor.progress.viewportBottom, 22);
}

TEST(StartSelection, TheSeekStopsAtTheMainFrameAsked) {
  const struct {
    const char* typed;
    int seekCount;
    const char* firstFrame;
  } cases[] = {{"1", 1, "01- "}, {"7", 8, "07- "},   {"7.9", 8, "07- "}, {"-5", 5, "05- "},
               {"11", 13, "11- "}, {"20", 24, "20- "}, {"54", 76, "54- "}, {"54.99", 76, "54- "}};
  for (const auto& c : cases) {
    TutorRig t(startAt(c.typed));
    ASSERT_TRUE(t.runUntil(Step::NextFrame)) << c.typed;
    EXPECT_EQ(t.tutor.progress.seekCount, c.seekCount) << c.typed;
    ASSERT_TRUE(t.runUntil(Step::AskAnswer)) << c.typed;
    EXPECT_EQ(t.tutor.progress.current.label, c.firstFrame) << c.typed;
    EXPECT_EQ(t.tutor.progress.questionCount, 1) << c.typed;
    EXPECT_EQ(t.rig.row(2).substr(0, 4), c.firstFrame) << c.typed;
  }
}

TEST(FrameCycle, WrongRepliesCountWithoutTakingTheFrameAgain) {
  TutorRig t(startAt("1") + "reflexo{Enter}{Enter}REFLEXOS{Enter}");
  ASSERT_TRUE(t.runUntil(Step::WrongReply));
  ASSERT_TRUE(t.runUntil(Step::AskAnswer));
  ASSERT_TRUE(t.runUntil(Step::RightReply));  // the empty reply came between
  EXPECT_EQ(t.tutor.progress.errorCount, 1);
  EXPECT_EQ(t.tutor.progress.questionCount, 1);
  EXPECT_EQ(t.rig.observer.count("tone 555 1"), 1);
  ASSERT_TRUE(t.runUntil(Step::AskAnswer));
  EXPECT_EQ(t.tutor.progress.current.label, "02- ");
  EXPECT_EQ(t.tutor.progress.questionCount, 2);
}

TEST(FrameCycle, AFrameAskedAgainKeepsItsScratchAndTheNextFrameStartsAfresh) {
  TutorRig t(startAt("1") + "x{Enter}REFLEXOS{Enter}");
  ASSERT_TRUE(t.runUntil(Step::WrongReply));
  ASSERT_TRUE(t.runUntil(Step::AskAnswer));  // the same frame, shown again
  const FrameScratch& frame = t.tutor.frame;
  EXPECT_EQ(frame.textRows, textRowsOf(t.tutor.progress.current.text, t.rig.console));
  EXPECT_EQ(frame.reply, "X");
  EXPECT_GT(frame.messageRow, 0);
  ASSERT_TRUE(t.runUntil(Step::NextFrame));
  EXPECT_EQ(frame.reply, "REFLEXOS");
  t.step();
  EXPECT_EQ(t.tutor.progress.current.label, "02- ");
  EXPECT_EQ(frame.textRows, textRowsOf(t.tutor.progress.current.text, t.rig.console));
  EXPECT_EQ(frame.reply, "");
  EXPECT_EQ(frame.answerRow, 0);
  EXPECT_EQ(frame.messageRow, 0);
}

TEST(Restart, ForgetsTheRunAndTheFrame) {
  TutorRig t(startAt("3") + "x{Enter}a{Enter}r");
  ASSERT_TRUE(t.runUntil(Step::Restart));
  EXPECT_EQ(t.tutor.progress.lastKey, "R");
  t.step();
  EXPECT_EQ(t.tutor.next, Step::ShowCredits);
  const RunProgress& progress = t.tutor.progress;
  EXPECT_EQ(progress.questionCount, 0);
  EXPECT_EQ(progress.errorCount, 0);
  EXPECT_EQ(progress.seekCount, 0);
  EXPECT_EQ(progress.startNumber, 0.0f);
  EXPECT_EQ(progress.viewportBottom, 0);
  EXPECT_EQ(progress.current, FrameRecord{});
  EXPECT_EQ(progress.lastKey, "");
  EXPECT_EQ(progress.closingLine1, "");
  EXPECT_EQ(progress.closingLine2, "");
  const FrameScratch& frame = t.tutor.frame;
  EXPECT_EQ(frame.textRows, 0);
  EXPECT_EQ(frame.reply, "");
  EXPECT_EQ(frame.answerRow, 0);
  EXPECT_EQ(frame.messageRow, 0);
}

// How many of the program's frames are alive, and how large the heap is,
// each time the credits come up: a restart that left anything of the run
// it abandoned would show in either.
class FrameWatch final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel&, double) override {
    frames.push_back(liveTaskFrames);
    heap.push_back(mallinfo2().uordblks);
  }
  void onBeep() override {}
  void onTone(double, double) override {}
  std::vector<std::size_t> frames;
  std::vector<std::size_t> heap;
};

TEST(Restart, ThousandsOfRestartsLeaveTheFramesAndHeapAsAtTheFirstStart) {
  constexpr int kRestarts = 3000;
  std::string keys;
  for (int i = 0; i < kRestarts; ++i) keys += "{shot}" + startAt("3") + "a{Enter}r";
  keys += "{shot}";
  FrameWatch watch;
  watch.frames.reserve(kRestarts + 1);
  watch.heap.reserve(kRestarts + 1);
  HeadlessBackend backend(ScriptedConsole::parse(keys), watch);
  Console console(backend);
  const std::size_t before = liveTaskFrames;
  const ProgramOutcome end = runBlocking(backend, console, runTutor(console, builtInCourse()));
  EXPECT_EQ(end.reason, EndReason::ScriptEnded);
  ASSERT_EQ(watch.frames.size(), static_cast<std::size_t>(kRestarts + 1));
  // On the credits: the tutor, the step loop's step, the credits and their key wait.
  EXPECT_EQ(watch.frames[0], before + 4);
  for (std::size_t i = 1; i < watch.frames.size(); ++i) ASSERT_EQ(watch.frames[i], watch.frames[0]) << "restart " << i;
  // The heap after the last restart is no larger than after the tenth.
  EXPECT_LE(watch.heap.back(), watch.heap[10] + 1024);
  // And once the program has ended, none of its frames is left.
  EXPECT_EQ(liveTaskFrames, before);
}

}  // namespace
}  // namespace quindora
