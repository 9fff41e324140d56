#include "app/run_program.h"

#include <cstdio>
#include <exception>

#include "console/program_end.h"

namespace quindora {
namespace {

// Said once the display (or the terminal) is back as it was found, so
// that the line is there to read after the program.
ProgramOutcome failure(Backend& backend, const char* what) {
  backend.shutdown();
  std::fprintf(stderr, "quindora: stopped by an internal error: %s\n", what);
  return {1, EndReason::InternalError};
}

}  // namespace

ProgramOutcome runProgram(Backend& backend, const std::function<void(Console&)>& program) {
  ProgramOutcome outcome;
  try {
    Console console(backend);
    program(console);
  } catch (const ProgramEnd& end) {
    outcome = {end.status, end.reason};
  } catch (const std::exception& error) {
    return failure(backend, error.what());
  } catch (...) {
    return failure(backend, "an exception of unknown type");
  }
  backend.shutdown();
  return outcome;
}

}  // namespace quindora
