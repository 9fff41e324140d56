// How the program's run ends: its own status, or one line and status 1 for
// an exception nothing else caught, never an abort; the display is always
// given back first.
#include "app/program.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/null_backend.h"
#include "console/program_end.h"

namespace quindora {
namespace {

// Shows nothing and has no keys; says on standard error when it is shut
// down, so that the order of that and the program's last line shows.
class ShutdownRecorder final : public NullBackend {
 public:
  InputEvent waitEvent() override { return InputEvent::of(InputEvent::Type::Close); }
  void shutdown() override {
    ++shutdowns;
    std::fputs("[display back]", stderr);
  }
  int shutdowns = 0;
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
      {"the program's end thrown", [](Console&) -> Task<void> { throw EndSignal{{0, EndReason::Break}}; co_return; }, 0, EndReason::Break,
       "[display back]"},
      {"a standard exception", [](Console&) -> Task<void> { throw std::runtime_error("boom"); co_return; }, 1, EndReason::InternalError,
       "[display back]quindora: stopped by an internal error: boom\n"},
      {"out of memory", [](Console&) -> Task<void> { throw std::bad_alloc(); co_return; }, 1, EndReason::InternalError,
       "[display back]quindora: stopped by an internal error: std::bad_alloc\n"},
      {"anything else", [](Console&) -> Task<void> { throw 42; co_return; }, 1, EndReason::InternalError,
       "[display back]quindora: stopped by an internal error: an exception of unknown type\n"},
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

}  // namespace
}  // namespace quindora
