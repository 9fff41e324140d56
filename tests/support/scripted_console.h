// A console over the headless backend, typing a replay script, for tests
// that drive console operations or tutor steps directly: run on the
// program's own driver and the headless backend's host, as the product.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "backends/headless/headless_backend.h"
#include "backends/headless/script_reader.h"
#include "console/program_driver.h"
#include "console/program_end.h"
#include "console/task.h"
#include "console/row_text.h"

namespace quindora::test {

// Records what the program sounded, as the replay tool prints it.
class RecordingObserver final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel&, double) override { events.push_back("shot"); }
  void onBeep() override { events.push_back("beep"); }
  void onTone(double hz, double ticks) override {
    events.push_back("tone " + std::to_string(static_cast<int>(hz)) + " " + std::to_string(static_cast<int>(ticks)));
  }
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  std::vector<std::string> events;
};

// A task that awaits `task` and drops its value, to run a read on its own.
template <class T>
Task<void> ignoring(Task<T> task) {
  (void)co_await task;
}

struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& script, double clock = 36000.0)
      : backend(parse(script), observer, clock), console(backend) {}

  static std::vector<ScriptItem> parse(const std::string& script) {
    ScriptReadResult result = readScript(script);
    if (!result.ok) throw std::invalid_argument(result.error);
    return std::move(result.items);
  }

  // Runs `body`'s task until the program ends, on the script's keys;
  // returns how it ended. A body that returns ends it with status 0.
  ProgramOutcome run(const std::function<Task<void>(Console&)>& body) {
    return runBlocking(backend, console, body(console));
  }

  // The text of a row as code page 860 bytes, read from the cells.
  std::string row(int r) const { return rowText(console.screen(), r); }

  RecordingObserver observer;
  HeadlessBackend backend;
  Console console;
};

}  // namespace quindora::test
