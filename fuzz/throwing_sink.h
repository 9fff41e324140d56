// A sink for the frame table reader's fatal errors that throws them, so
// that a fuzz target reading a table catches each and reads on.
#pragma once

#include "console/runtime_error.h"

namespace quindora::fuzz {

struct Raised {
  RuntimeError error;
};

class ThrowingSink final : public FatalErrorSink {
 public:
  [[noreturn]] void fatalError(RuntimeError error) override { throw Raised{error}; }
};

}  // namespace quindora::fuzz
