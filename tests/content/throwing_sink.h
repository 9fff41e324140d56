// A fatal-error sink for tests: instead of ending the program it throws, so
// that a test can see which run-time error was reported.
#pragma once

#include <optional>

#include "console/runtime_error.h"

namespace quindora::test {

struct FatalErrorRaised {
  RuntimeError error;
};

class ThrowingSink : public FatalErrorSink {
 public:
  [[noreturn]] void fatalError(RuntimeError error) override { throw FatalErrorRaised{error}; }
};

// The error that `action` reports, if any.
template <typename Action>
std::optional<RuntimeError> fatalErrorOf(Action&& action) {
  try {
    action();
  } catch (const FatalErrorRaised& raised) {
    return raised.error;
  }
  return std::nullopt;
}

}  // namespace quindora::test
