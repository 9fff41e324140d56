// How the console ends the program: run-time errors, Ctrl+Break, the close
// button, and the keys it waits for on the way out.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>

#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

using test::ScriptedConsole;

// Drives small coroutine programs through a ScriptedConsole whose string of keys stands in for the
// keyboard, then judges each by the ProgramOutcome it returns and the rows left on screen. A
// run-time error gives status 1, while a break or a close gives status 0, so the reason is what
// tells those two apart. Keys still to be asked for on the way out must be in the script, or the
// run ends as ScriptEnded. The last tests check polled keys, speaker events and the clock instead.
TEST(RuntimeErrors, TheReportNamesTheErrorAndLineThenWaitsForAKey) {
  const struct {
    RuntimeError error;
    int line;
    const char* message;
  } cases[] = {
      {RuntimeError::IllegalFunctionCall, 1, "Illegal function call in line 1 of module QUINDORA at address "},
      {RuntimeError::Overflow, 100, "Overflow in line 100 of module QUINDORA at address "},
      {RuntimeError::OutOfData, 80, "Out of DATA in line 80 of module QUINDORA at address "},
      {RuntimeError::SyntaxError, 90, "Syntax error in line 90 of module QUINDORA at address "},
  };
  for (const auto& c : cases) {
    // The one key answers the report's wait; with an empty script the reason would be ScriptEnded,
    // not RuntimeError.
    ScriptedConsole rig("x");
    const ProgramOutcome end = rig.run([&](Console& console) -> Task<void> {
      console.printText("before");
      console.setErrorLine(c.line);
      console.fatalError(c.error);
    co_return;
  });
    EXPECT_EQ(end.status, 1) << c.message;
    EXPECT_EQ(end.reason, EndReason::RuntimeError) << c.message;
    EXPECT_EQ(rig.row(1), "before");
    const std::string report = rig.row(2);
    // The address takes the last 9 characters (4 digits, a colon, 4 digits) and can vary, so only
    // the text before it is compared whole.
    EXPECT_EQ(report.substr(0, report.size() - 9), c.message);
    // The address: two 4-digit upper-case hexadecimal numbers.
    const std::string address = report.substr(report.size() - 9);
    EXPECT_EQ(address[4], ':') << address;
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(std::isxdigit(address[i]) && !std::islower(address[i])) << address;
    EXPECT_EQ(rig.row(3), "");
    EXPECT_EQ(rig.row(4), "Hit any key to return to system");
  }
}

TEST(RuntimeErrors, OutOfRangeDisplayArgumentsAreIllegalFunctionCalls) {
  const std::function<Task<void>(Console&)> calls[] = {
      [](Console& c) -> Task<void> { c.setColor(16); co_return; },
      [](Console& c) -> Task<void> { c.moveCursor(31, 1); co_return; },
      [](Console& c) -> Task<void> { c.moveCursor(0); co_return; },
      [](Console& c) -> Task<void> { c.setTextViewport(5, 4); co_return; },
      [](Console& c) -> Task<void> { c.setMode(static_cast<Mode>(3)); co_return; },
      [](Console& c) -> Task<void> { c.drawBox(0, 0, 1, 1, 99); co_return; },
  };
  for (const auto& call : calls) {
    ScriptedConsole rig("x");
    const ProgramOutcome end = rig.run(call);
    EXPECT_EQ(end.status, 1);
    // Nothing was printed, yet the report is on row 2: it leaves the row the cursor was on. The 21
    // characters are the error's name alone.
    EXPECT_EQ(rig.row(2).substr(0, 21), "Illegal function call");
  }
}

TEST(RuntimeErrors, KeysTypedAheadAreDroppedBeforeTheWait) {
  // "b" was typed with "a"; the report drops it and waits for a new key,
  // which the script no longer has.
  ScriptedConsole rig("{ahead}ab{/ahead}");
  const ProgramOutcome end = rig.run([](Console& console) -> Task<void> {
    // Takes "a" and leaves "b" buffered, so the error raised next finds a key already waiting.
    // Were "b" kept, it would answer the report and the reason would be RuntimeError.
    co_await console.waitKey();
    console.setColor(42);
  });
  EXPECT_EQ(end.reason, EndReason::ScriptEnded);
}

TEST(RuntimeErrors, ClosingTheWindowOnTheReportStillFails) {
  ScriptedConsole rig("{Close}");
  // The error comes before any wait, so {Close} is met by the report's own wait and the error's
  // status and reason stand.
  const ProgramOutcome end = rig.run([](Console& console) -> Task<void> { console.fatalError(RuntimeError::Overflow); co_return; });
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.reason, EndReason::RuntimeError);
}

TEST(Break, WhileEditingItFollowsTheRowsText) {
  // {Left} puts the cursor on "b", so a break shown at the cursor would overwrite it. The final
  // "x" answers the exit prompt.
  for (const char* keys : {"ab{Left}{Break}x", "ab{Left}{CtrlC}x"}) {
    ScriptedConsole rig(keys);
    const ProgramOutcome end = rig.run([](Console& console) -> Task<void> { co_await console.readLine("  "); });
    EXPECT_EQ(end.status, 0) << keys;
    EXPECT_EQ(end.reason, EndReason::Break) << keys;
    EXPECT_EQ(rig.row(1), "  ? ab*Break*") << keys;
    EXPECT_EQ(rig.row(2), "Hit any key to return to system") << keys;
  }
}

TEST(Break, InAKeyWaitItShowsAfterOneMoreKey) {
  ScriptedConsole rig("{Break}xy");
  std::string key = "unread";
  const ProgramOutcome end = rig.run([&](Console& console) -> Task<void> {
    console.printText("waiting");
    key = co_await console.waitKey();
  });
  EXPECT_EQ(key, "unread");  // the wait never returned
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.reason, EndReason::Break);  // "x" showed the break, "y" left
  EXPECT_EQ(rig.row(1), "waiting*Break*");
  // Ctrl+C is an ordinary key outside editing.
  ScriptedConsole plain("{CtrlC}");
  plain.run([&](Console& console) -> Task<void> { key = co_await console.waitKey(); });
  EXPECT_EQ(key, "\x03");
}

TEST(Break, TypedDuringWorkItIsSeenAtTheNextCheck) {
  ScriptedConsole rig("{ahead}a{Break}{/ahead}z");
  const ProgramOutcome end = rig.run([](Console& console) -> Task<void> {
    // Returns "a" even though the break was typed behind it; the break stays pending until
    // checkBreak, which ends the program before the print.
    co_await console.waitKey();
    console.checkBreak();
    console.printText("never");
  });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(rig.row(1), "*Break*");
}

TEST(CloseButton, EndsTheProgramAtOnceFromAnyWait) {
  const struct {
    const char* keys;
    std::function<Task<void>(Console&)> wait;
  } waits[] = {
      {"ab{Close}", [](Console& c) -> Task<void> { co_await c.readLine("  "); }},
      {"12{Close}", [](Console& c) -> Task<void> { co_await c.readNumber(""); }},
      {"{Close}", [](Console& c) -> Task<void> { co_await c.waitKey(); }},
      {"{Close}", [](Console& c) -> Task<void> { co_await c.tone(555, 1); co_await c.beep(); co_await c.waitKey(); }},
  };
  for (const auto& [keys, wait] : waits) {
    ScriptedConsole rig(keys);
    // No script has a key after {Close}, so an exit prompt here would run out of keys and change
    // the reason.
    const ProgramOutcome end = rig.run(wait);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.reason, EndReason::Closed);
  }
}

TEST(Keys, PollKeyGivesCharactersAndScanCodes) {
  ScriptedConsole rig("{ahead}a{Left}{F10}{Enter}{/ahead}");
  std::vector<std::string> polled;
  rig.run([&](Console& console) -> Task<void> {
    co_await console.waitKey();
    // An empty string means no key is left. An extended key comes as two characters, NUL and then
    // its scan code, so it is not taken for empty.
    for (std::string key = console.pollKey(); !key.empty(); key = console.pollKey()) polled.push_back(key);
  });
  // The braces matter: std::string('\0', 75) in parentheses would mean zero copies of a character,
  // an empty string.
  const std::vector<std::string> expected = {std::string{'\0', 75}, std::string{'\0', 68}, "\r"};
  EXPECT_EQ(polled, expected);
  std::string key;
  ScriptedConsole extended("{Home}");
  extended.run([&](Console& console) -> Task<void> { key = co_await console.waitKey(); });
  // Unlike pollKey, waitKey gives only the NUL of an extended key, without the scan code.
  EXPECT_EQ(key, std::string(1, '\0'));
}

TEST(Speaker, TonesAndBellsReachTheDevice) {
  ScriptedConsole rig("");
  rig.run([](Console& console) -> Task<void> {
    co_await console.tone(555, 1);
    co_await console.beep();
  });
  const std::vector<std::string> expected = {"tone 555 1", "beep"};
  EXPECT_EQ(rig.observer.events, expected);
}

TEST(Clock, AdvancesATickAReadingInHundredthsAndWrapsAtMidnight) {
  ScriptedConsole rig("", 86399.5);
  float previous = rig.console.clockSeconds();
  EXPECT_NEAR(previous, 86399.5, 0.06);
  int readings = 1;
  // Midnight is 86400, so the first reading past it is smaller than the one before and ends the
  // loop.
  for (float now = rig.console.clockSeconds(); now > previous; now = rig.console.clockSeconds()) {
    // A tick is about 0.0549 s. Floats this large step by 1/128, so readings rounded to hundredths
    // differ by about 0.047 to 0.063, within the tolerance.
    EXPECT_NEAR(now - previous, 1 / 18.2065, 0.011);
    EXPECT_FLOAT_EQ(now, std::floor(now * 100 + 0.5f) / 100);
    previous = now;
    ++readings;
  }
  // Half a second holds about 9 ticks, so some ten readings fit before midnight.
  EXPECT_LT(readings, 12);
  // Catches a clock that stops or falls back early, which would also end the loop with few
  // readings.
  EXPECT_GT(previous, 86399.7f);
}

}  // namespace
}  // namespace quindora
