// The type-ahead drop by when keys were pressed: a key the device stamps
// before the drop is dropped even when it is handed on after it (a page
// held by a blocking call hands its keys on late); one stamped at the drop
// or after it is kept, and so is one without a stamp, as it comes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_driver.h"
#include "console/row_text.h"
#include "console/task.h"
#include "tests/support/null_backend.h"

namespace quindora {
namespace {

// A device whose input clock the test sets.
struct StampingDevice final : NullBackend {
  double inputTime() override { return now; }
  double now = 0;
};

struct Typed {
  char c;
  std::optional<double> at;  // its stamp; nullopt: none
};

InputEvent pressed(const Typed& typed) {
  InputEvent event = InputEvent::of(keys::character(static_cast<std::uint8_t>(typed.c)));
  event.madeAt = typed.at;
  return event;
}

void deliverAll(ProgramDriver& driver, const std::vector<Typed>& keys) {
  for (const Typed& typed : keys) driver.deliver(pressed(typed));
  driver.inputDelivered();
}

// As the frame cycle asks: a pause, the drop, the reply.
Task<void> pauseDropRead(Console& console, std::string& line) {
  co_await console.waitSlice();
  console.dropTypeAhead();
  line = co_await console.readLine("");
}

TEST(TypeAheadDrop, DropsTheKeysPressedBeforeItWhenEverTheyCome) {
  constexpr double kDrop = 10;
  const struct {
    const char* what;
    std::vector<Typed> inPause;    // handed on before the drop
    std::vector<Typed> afterDrop;  // handed on after it, at the prompt
    std::string line;
  } cases[] = {
      {"typed in the pause, stamped or not", {{'x', 5}, {'y', std::nullopt}}, {{'o', 11}, {'k', 11}, {'\r', 12}}, "ok"},
      {"pressed before the drop, handed on after it",
       {},
       {{'x', 9}, {'y', 9.999}, {'\r', 9.999}, {'o', 11}, {'k', 11}, {'\r', 12}},
       "ok"},
      {"pressed at the drop and after it", {}, {{'a', kDrop}, {'b', 10.001}, {'\r', 11}}, "ab"},
      {"without stamps, as they come", {}, {{'a', std::nullopt}, {'b', std::nullopt}, {'\r', std::nullopt}}, "ab"},
      {"stamped and not, mixed", {}, {{'x', 3}, {'a', std::nullopt}, {'y', 4}, {'b', 12}, {'\r', std::nullopt}}, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StampingDevice device;
    Console console(device);
    std::string line = "(none)";
    ProgramDriver driver(console, pauseDropRead(console, line));
    driver.start();
    ASSERT_EQ(driver.waiting(), ProgramWait::Slice);
    for (const Typed& typed : c.inPause) driver.deliver(pressed(typed));
    device.now = kDrop;
    driver.sliceOver();
    ASSERT_EQ(driver.waiting(), ProgramWait::Event);
    deliverAll(driver, c.afterDrop);
    EXPECT_TRUE(driver.ended());
    EXPECT_EQ(line, c.line);
  }
}

// Two replies, each after its drop.
Task<void> twoReplies(Console& console, std::vector<std::string>& lines) {
  for (int n = 0; n < 2; ++n) {
    console.dropTypeAhead();
    lines.push_back(co_await console.readLine(""));
  }
}

TEST(TypeAheadDrop, TheLatestDropCounts) {
  StampingDevice device;
  Console console(device);
  std::vector<std::string> lines;
  ProgramDriver driver(console, twoReplies(console, lines));
  device.now = 10;
  driver.start();
  // The next drop, after the first reply's Enter, falls at 20: what was
  // pressed between the two drops is handed on after the second.
  driver.deliver(pressed({'a', 11}));
  device.now = 20;
  deliverAll(driver, {{'\r', 12}});
  ASSERT_EQ(lines, (std::vector<std::string>{"a"}));
  deliverAll(driver, {{'x', 15}, {'\r', 19}, {'b', 21}, {'\r', 22}});
  EXPECT_TRUE(driver.ended());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

// Ctrl+Break is no key typed ahead: pressed before a drop, it still stops
// the program.
TEST(TypeAheadDrop, ABreakPressedBeforeTheDropStillStops) {
  StampingDevice device;
  Console console(device);
  std::string line = "(none)";
  ProgramDriver driver(console, pauseDropRead(console, line));
  driver.start();
  device.now = 10;
  driver.sliceOver();
  InputEvent held = InputEvent::of(InputEvent::Type::Break);
  held.madeAt = 5;
  driver.deliver(held);
  driver.inputDelivered();
  EXPECT_EQ(line, "(none)");
  EXPECT_EQ(rowText(console.screen(), console.cursorRow()), "Hit any key to return to system");
}

}  // namespace
}  // namespace quindora
