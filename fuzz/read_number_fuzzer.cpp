// Numeric reads on random lines: parseNumberItem against the plain model of
// numbers, then the console's readNumber typing the same lines, where each
// refused line says "Redo from start" (after "Overflow" for a number too
// large) and is asked again.
//
// Input: lines separated by line feeds.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "backends/headless/headless_backend.h"
#include "console/line_items.h"
#include "console/program_end.h"
#include "console/program_driver.h"
#include "fuzz/invariant.h"
#include "fuzz/number_model.h"
#include "fuzz/reused_console.h"
#include "console/row_text.h"

namespace quindora::fuzz {
namespace {

// The status and value the line must give.
NumberItem expectedItem(std::string_view line) {
  const auto shape = numberShape(line);
  if (!shape) return {ItemStatus::RedoFromStart, 0.0f};
  if (!shape->anyDigit || shape->zero) return {ItemStatus::Accepted, 0.0f};
  // Far outside a float's range either way; from_chars would refuse them.
  if (shape->magnitude > 40) return {ItemStatus::Overflow, 0.0f};
  if (shape->magnitude < -60) return {ItemStatus::Accepted, 0.0f};
  double value = 0;
  const char* first = shape->plain.data();
  const char* last = first + shape->plain.size();
  const auto [end, error] = std::from_chars(first, last, value);
  require(error == std::errc{} && end == last, "the model's number reads as a double");
  if (std::fabs(value) > FLT_MAX) return {ItemStatus::Overflow, 0.0f};
  return {ItemStatus::Accepted, static_cast<float>(value)};
}

void requireAsModel(std::string_view line) {
  const NumberItem item = parseNumberItem(line);
  const NumberItem expected = expectedItem(line);
  require(item.status == expected.status, "the line is taken or refused as the model says");
  if (item.status == ItemStatus::Accepted) {
    require(std::isfinite(item.value), "an accepted number is finite");
    require(item.value == expected.value, "an accepted number has the model's value");
  } else {
    require(item.value == 0.0f, "a refused line gives no number");
  }
}

// Records the screen's last rows each time the console waits for a key.
class RefusalWatcher final : public HeadlessObserver {
 public:
  void onShot(const ScreenModel& screen, double) override {
    // The console waits on the new prompt; the refusal stands just above it.
    const int row = screen.rawCursor().row;
    above.push_back(rowText(screen, row - 2) + "|" + rowText(screen, row - 1));
  }
  void onBeep() override {}
  void onTone(double, double) override {}
  std::vector<std::string> above;

 private:
};

void readThroughConsole(const std::vector<std::string>& lines) {
  // Each line is typed, then Enter; a shot at the next wait shows what the
  // console said. Keys below 32 are not typed: they are editing keys. A few
  // lines are enough.
  constexpr std::size_t kLinesTyped = 6;
  static std::vector<ScriptItem> script;
  script.clear();
  std::vector<NumberItem> expected;
  for (const std::string& line : lines) {
    if (expected.size() == kLinesTyped) break;
    std::string typed;
    for (char c : line) {
      if (static_cast<std::uint8_t>(c) >= 32 && typed.size() < 255) typed += c;
    }
    for (char c : typed) script.push_back(ScriptItem::of(InputEvent::of(keys::character(static_cast<std::uint8_t>(c)))));
    script.push_back(ScriptItem::of(InputEvent::of(keys::character(keys::kEnter))));
    expected.push_back(expectedItem(typed));
    if (expected.back().status == ItemStatus::Accepted) break;
    script.push_back(ScriptItem::shot());
  }
  static ReusedConsole<RefusalWatcher> rig;
  rig.observer.above.clear();
  const RefusalWatcher& watcher = rig.observer;
  Console& console = rig.start(script);
  bool returned = false;
  float value = 0;
  const ProgramOutcome end = runBlocking(rig.backend, console, [&]() -> Task<void> {
    value = co_await console.readNumber(" (1 a 54) ");
    returned = true;
  }());
  if (!returned) {
    require(end.reason == EndReason::ScriptEnded && end.status == 0, "a numeric read ends only when the keys run out");
  }
  const bool lastAccepted = !expected.empty() && expected.back().status == ItemStatus::Accepted;
  require(returned == lastAccepted, "the read returns at the first number");
  if (returned) {
    require(std::isfinite(value), "the number read is finite");
    require(value == expected.back().value, "the number read is the line's");
  }
  std::size_t refusals = 0;
  for (const NumberItem& item : expected) refusals += item.status != ItemStatus::Accepted;
  require(watcher.above.size() == refusals, "each refused line is asked again");
  for (std::size_t i = 0; i < refusals; ++i) {
    const bool overflow = expected[i].status == ItemStatus::Overflow;
    require(watcher.above[i] == (overflow ? "Overflow|Redo from start" : "|Redo from start"),
            "a refused line says Redo from start, after Overflow for a number too large");
  }
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  requireAsModel(input);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    lines.emplace_back(input.substr(start, end - start));
    requireAsModel(lines.back());
    start = end + 1;
  }
  readThroughConsole(lines);
  return 0;
}
