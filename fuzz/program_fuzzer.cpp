// The whole program through its one entry, on the headless host, typing a
// random key script (the replay tool's syntax): it ends, with one of the
// program's own ends, within a bounded number of resumes; it never crashes,
// and at every wait the screen keeps its invariants.
//
// Input: the script. One that the reader refuses is not run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/tutor_program.h"
#include "backends/headless/headless_backend.h"
#include "backends/headless/script_reader.h"
#include "console/console.h"
#include "console/program_driver.h"
#include "fuzz/invariant.h"
#include "fuzz/reused_console.h"
#include "fuzz/screen_invariants.h"

namespace quindora::fuzz {
namespace {

// Resumes a script may take: each event one, and the longest pause (5 s,
// a slice a clock tick) after any of them.
std::size_t resumeBound(const std::vector<ScriptItem>& script) {
  std::size_t events = 1;  // the end of the script
  for (const ScriptItem& item : script) events += item.kind == ScriptItem::Kind::Ahead ? item.group.size() : 1;
  return 1 + events * 200;
}

bool isProgramsOwnEnd(const ProgramOutcome& end) {
  switch (end.reason) {
    case EndReason::Quit:
    case EndReason::Break:
    case EndReason::Closed:
    case EndReason::ScriptEnded:
      return end.status == 0;
    case EndReason::RuntimeError:
      return end.status == 1;
    case EndReason::InternalError:
      return false;
  }
  return false;
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora;
  using namespace quindora::fuzz;
  ScriptReadResult script = readScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!script.ok) return 0;
  const std::size_t bound = resumeBound(script.items);
  static ReusedConsole<Silent> rig;
  Console& console = rig.start(std::move(script.items));
  ProgramDriver run(console, tutorProgram()(console));
  std::size_t resumes = 1;
  run.start();
  while (!run.ended()) {
    requireOnScreen(console.screen());
    require(++resumes <= bound, "the program ends within its script's resumes");
    require(driveOneWait(rig.backend, run), "a program that has not ended waits for something");
  }
  require(isProgramsOwnEnd(run.outcome()), "the program ends in one of its own ways, with its status");
  requireOnScreen(console.screen());
  requireScreenWhole(console.screen());
  return 0;
}
