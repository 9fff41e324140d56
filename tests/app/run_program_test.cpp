// How the program's run ends: its own status, or one line and status 1 for
// an exception nothing else caught, never an abort; the display is always
// given back first.
#include "app/run_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "console/null_backend.h"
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

TEST(RunProgram, EndsWithTheProgramsStatusOrOneLineAndStatusOne) {
  const struct {
    const char* what;
    std::function<void(Console&)> program;
    int status;
    const char* stderrText;
  } cases[] = {
      {"returns", [](Console&) {}, 0, "[display back]"},
      {"ends the program", [](Console&) { throw ProgramEnd{0, false}; }, 0, "[display back]"},
      {"a standard exception", [](Console&) { throw std::runtime_error("boom"); }, 1,
       "[display back]quindora: stopped by an internal error: boom\n"},
      {"out of memory", [](Console&) { throw std::bad_alloc(); }, 1,
       "[display back]quindora: stopped by an internal error: std::bad_alloc\n"},
      {"anything else", [](Console&) { throw 42; }, 1,
       "[display back]quindora: stopped by an internal error: an exception of unknown type\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShutdownRecorder backend;
    ::testing::internal::CaptureStderr();
    const int status = runProgram(backend, c.program);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderrText);
    EXPECT_EQ(status, c.status);
    EXPECT_GE(backend.shutdowns, 1);
  }
}

}  // namespace
}  // namespace quindora
