// Run-time errors and the one function through which every layer reports them.
#pragma once

#include <string_view>

namespace quindora {

enum class RuntimeError {
  SyntaxError = 2,
  OutOfData = 4,
  IllegalFunctionCall = 5,
  Overflow = 6,
};

constexpr std::string_view runtimeErrorMessage(RuntimeError error) {
  switch (error) {
    case RuntimeError::SyntaxError: return "Syntax error";
    case RuntimeError::OutOfData: return "Out of DATA";
    case RuntimeError::IllegalFunctionCall: return "Illegal function call";
    case RuntimeError::Overflow: return "Overflow";
  }
  return "Unprintable error";
}

// Anything that can report a run-time error and end the program. The
// console implements it: fatalError returns, the program halted (nothing it
// does next is done, and its next wait never ends); tests substitute a sink
// that throws, to see which error was reported. Since it may return, a
// caller returns a harmless value of its own after it.
class FatalErrorSink {
 public:
  virtual ~FatalErrorSink() = default;
  virtual void fatalError(RuntimeError error) = 0;
};

}  // namespace quindora
