// Which backend runs, and what the user is told: the first candidate that
// opens; a word when one that was there failed and the next takes over;
// one line with every reason when none opens. The lines' words are the
// caller's; the chooser fills in the reasons.
#include "backends/host/backend_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/null_backend.h"

namespace quindora {
namespace {

// Checks the choice between a window and a terminal by scripting how each behaves and comparing
// the one chosen, and everything said or opened on the way, with a table. A Device says whether a
// candidate is there and whether it opens; candidate turns it into the callbacks the chooser
// takes. These write to the same Log as the chooser's messages, so one list shows how messages and
// openings interleave. An empty Device in the table is there and opens.
struct Device {
  bool present = true;
  bool opens = true;
};

// What happened, in order: the lines said and the devices opened.
struct Log {
  std::vector<std::string> events;
  // The returned function holds this, so the Log must outlive it and stay where it is.
  std::function<void(const std::string&)> say() {
    return [this](const std::string& line) { events.push_back(line); };
  }
};

class Chosen final : public NullBackend {
 public:
  explicit Chosen(std::string name) : name(std::move(name)) {}
  std::string name;
};

// The first callback words the takeover from an earlier failure: for the terminal, "window failed"
// becomes "window failed; using the terminal". The name and device are captured by value because
// the callbacks outlive this call; the log is held by reference and must outlive them.
BackendCandidate candidate(const std::string& what, Device device, Log& log) {
  return {[what](const std::string& failure) { return failure + "; using the " + what; },
          [what, device]() -> std::optional<std::string> {
            if (device.present) return std::nullopt;
            return "no " + what;
          },
          [what, device, &log](std::string& error) -> std::unique_ptr<Backend> {
            // Logged before the result is known, so a failed opening shows too, and a candidate
            // reported absent must leave no such entry.
            log.events.push_back("open " + what);
            if (!device.opens) {
              error = what + " failed";
              return nullptr;
            }
            return std::make_unique<Chosen>(what);
          }};
}

std::string chosenName(const std::unique_ptr<Backend>& backend) {
  // The cast holds because every backend here comes from candidate, which makes nothing but
  // Chosen.
  return backend ? static_cast<const Chosen&>(*backend).name : "none";
}

// A takeover is announced only if the next candidate is there: with the window failing and no
// terminal, its failure appears just in the final line. When both fail it appears twice, at the
// takeover and again among the reasons.
TEST(BackendChoice, TheFirstThatOpensRunsAndOnlyAFailureThatWasThereIsSaid) {
  const struct {
    const char* what;
    Device window, terminal;
    std::string chosen;
    std::vector<std::string> events;
  } cases[] = {
      {"the window opens", {}, {}, "window", {"open window"}},
      {"no display", {false, false}, {}, "terminal", {"open terminal"}},
      {"the display fails", {true, false}, {}, "terminal",
       {"open window", "quindora: window failed; using the terminal", "open terminal"}},
      {"the display fails, no terminal", {true, false}, {false, false}, "none",
       {"open window", "quindora: neither a window nor a terminal is available: window failed; no terminal"}},
      {"neither there", {false, false}, {false, false}, "none",
       {"quindora: neither a window nor a terminal is available: no window; no terminal"}},
      {"no display, the terminal fails", {false, false}, {true, false}, "none",
       {"open terminal", "quindora: neither a window nor a terminal is available: no window; terminal failed"}},
      {"both fail", {true, false}, {true, false}, "none",
       {"open window", "quindora: window failed; using the terminal", "open terminal",
        "quindora: neither a window nor a terminal is available: window failed; terminal failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    const BackendCandidate candidates[] = {candidate("window", c.window, log), candidate("terminal", c.terminal, log)};
    const std::unique_ptr<Backend> backend = chooseBackend(
        candidates, [](const std::string& reasons) { return "neither a window nor a terminal is available: " + reasons; },
        log.say());
    EXPECT_EQ(chosenName(backend), c.chosen);
    EXPECT_EQ(log.events, c.events);
  }
}

}  // namespace
}  // namespace quindora
