// How the program's run ends: its own status, or one line and status 1 for
// a program its host leaves waiting for nothing, never a hang; the display
// is always given back first.
#include "app/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/null_backend.h"
#include "console/program_end.h"

namespace quindora {
namespace {

// Shows nothing and has no keys; says on standard error when it is shut
// down, so that the order of that and the program's last line shows.
class ShutdownRecorder : public NullBackend {
 public:
  InputEvent waitEvent() override { return InputEvent::of(InputEvent::Type::Close); }
  void shutdown() override {
    ++shutdowns;
    std::fputs("[display back]", stderr);
  }
  int shutdowns = 0;
};

// Hosts nothing: the program is left in its first wait.
class IdleHost final : public ShutdownRecorder {
 public:
  void drive(ProgramDriver&) override {}
};

TEST(RunProgram, EndsWithTheProgramsStatusAndReasonOrOneLineAndStatusOne) {
  const struct {
    const char* what;
    ProgramMaker program;
    int status;
    EndReason reason;
    const char* stderrText;
  } cases[] = {
      {"returns", [](Console&) -> Task<void> { co_return; }, 0, EndReason::Quit, "[display back]"},
      {"leaves", [](Console& c) -> Task<void> { c.endProgram(); co_return; }, 0, EndReason::Quit, "[display back]"},
      {"the window closes", [](Console& c) -> Task<void> { co_await c.waitKey(); }, 0, EndReason::Closed, "[display back]"},
      {"a run-time error, closed on its report", [](Console& c) -> Task<void> { c.setColor(99); co_return; }, 1, EndReason::RuntimeError,
       "[display back]"},
      {"halted, then goes on", [](Console& c) -> Task<void> { c.endProgram(); c.setColor(99); co_await c.waitKey(); c.endProgram(); },
       0, EndReason::Quit, "[display back]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShutdownRecorder backend;
    ::testing::internal::CaptureStderr();
    const ProgramOutcome outcome = runProgram(backend, c.program);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderrText);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_GE(backend.shutdowns, 1);
  }
}

TEST(RunProgram, AProgramLeftWaitingForNothingEndsWithOneLineAfterTheDisplay) {
  IdleHost backend;
  ::testing::internal::CaptureStderr();
  const ProgramOutcome outcome = runProgram(backend, [](Console& c) -> Task<void> { co_await c.waitKey(); });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[display back]quindora: stopped by an internal error: the program waits for nothing\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.reason, EndReason::InternalError);
  EXPECT_EQ(liveTaskFrames, 0u);
}

}  // namespace
}  // namespace quindora
