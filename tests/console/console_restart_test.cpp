// A console started over runs the next program as a console just made
// would: whatever the last program left (a mode, a viewport, a colour, keys
// typed ahead, a pending Ctrl+Break, an error report half done), and the
// headless backend, started over, plays the new script from its start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

using test::ScriptedConsole;

// A program that reads the screen's whole state back through what it shows.
Task<std::string> runNext(Console& console) {
  std::string seen;
  console.printText("clock " + std::to_string(console.clockSeconds()));
  seen += co_await console.readLine("Nome") + "|";
  console.printNumber(7);
  seen += std::to_string(co_await console.readNumber("")) + "|" + console.pollKey() + "|";
  seen += std::to_string(console.cursorRow()) + "," + std::to_string(console.cursorColumn());
  co_return seen;
}

const char* const kNextScript = "a,b{Enter}ok{Enter}12{Enter}z";

// What the screen shows, row by row, and where its cursor, viewport and mark are.
std::string screenState(const ScriptedConsole& rig) {
  const ScreenModel& s = rig.console.screen();
  std::string state = std::to_string(s.height()) + " " + std::to_string(s.textColour()) + " " +
                      std::to_string(s.viewportTop()) + "-" + std::to_string(s.viewportBottom()) +
                      (s.mark() ? " mark" : "") + "\n";
  for (int row = 1; row <= s.rows(); ++row) state += rig.row(row) + "\n";
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) state += static_cast<char>('a' + s.pixel(x, y));
  }
  return state;
}

TEST(ConsoleRestart, TheNextProgramRunsAsOnANewConsole) {
  ScriptedConsole fresh(kNextScript);
  std::string freshSeen;
  fresh.run([&](Console& console) -> Task<void> { freshSeen = co_await runNext(console); });

  const std::function<Task<void>(Console&)> lastPrograms[] = {
      [](Console& c) -> Task<void> {  // ends in an error report, with keys typed ahead
        c.setMode(Mode::Mode640x200);
        c.setTextViewport(3, 9);
        c.setColor(4);
        c.fillBox(0, 0, 100, 100, 2);
        c.setColor(99);
    co_return;
  },
      [](Console& c) -> Task<void> { co_await c.readLine("x"); },  // Ctrl+Break while editing
      [](Console& c) -> Task<void> { co_await c.waitKey(); },      // the keys run out, Ctrl+Break pending
  };
  const char* const lastScripts[] = {"{ahead}qwe{/ahead}", "abc{Break}", "{Break}"};
  for (int i = 0; i < 3; ++i) {
    ScriptedConsole rig(lastScripts[i]);
    rig.run(lastPrograms[i]);
    rig.backend.restart(ScriptedConsole::parse(kNextScript));
    rig.console.restart();
    rig.observer.events.clear();
    std::string seen;
    rig.run([&](Console& console) -> Task<void> { seen = co_await runNext(console); });
    EXPECT_EQ(seen, freshSeen) << i;
    EXPECT_EQ(screenState(rig), screenState(fresh)) << i;
    EXPECT_EQ(rig.observer.events, fresh.observer.events) << i;
  }
}

// A script given to restart is played whether it is copied or taken; taken,
// the caller is left the last one, to fill again.
TEST(ConsoleRestart, TheBackendPlaysACopiedOrATakenScript) {
  ScriptedConsole rig("x");
  std::vector<ScriptItem> script = ScriptedConsole::parse("ab{Enter}");
  rig.backend.restart(std::move(script));
  rig.console.restart();
  ASSERT_EQ(script.size(), 1u);
  EXPECT_EQ(script[0].event, InputEvent::of(keys::character('x')));
  std::string seen;
  rig.run([&](Console& console) -> Task<void> { seen = co_await console.readLine(""); });
  EXPECT_EQ(seen, "ab");

  const std::vector<ScriptItem> kept = ScriptedConsole::parse("cd{Enter}");
  rig.backend.restart(kept);
  rig.console.restart();
  EXPECT_EQ(kept.size(), 3u);
  rig.run([&](Console& console) -> Task<void> { seen = co_await console.readLine(""); });
  EXPECT_EQ(seen, "cd");
}

}  // namespace
}  // namespace quindora
