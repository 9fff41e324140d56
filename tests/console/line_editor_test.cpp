// The line editor as the learner meets it: typed through the console's
// line reads, key by key, with what it shows and when it beeps; and the
// action each key names.
#include <gtest/gtest.h>

#include "console/line_editor.h"
#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

using test::ScriptedConsole;

TEST(LineEditor, EachKeyNamesOneAction) {
  using namespace keys;
  const struct {
    Key key;
    EditAction action;
  } cases[] = {
      {character(' '), EditAction::Type},
      {character('a'), EditAction::Type},
      {character(127), EditAction::Type},   // a typed byte, whatever it shows
      {character(0x87), EditAction::Type},  // c cedilla
      {character(0xFF), EditAction::Type},
      {Key{'a', 30}, EditAction::Type},     // a character's scan code is no matter
      {extended(kLeft), EditAction::Left},
      {extended(kRight), EditAction::Right},
      {extended(kHome), EditAction::Home},
      {extended(kEnd), EditAction::End},
      {extended(kDelete), EditAction::Delete},
      {character(kBackspace), EditAction::Backspace},
      {character(kEscape), EditAction::Clear},
      {extended(kInsert), EditAction::ToggleInsert},
      {character(kEnter), EditAction::Accept},
      {Key{kEnter, 28}, EditAction::Accept},
      {character(kCtrlC), EditAction::Break},
      {Key{kCtrlC, kLeft}, EditAction::Break},  // a character first, never its scan code
      {Key{}, EditAction::Refuse},              // what a device makes of keys it cannot read
      {character(kTab), EditAction::Refuse},
      {character(1), EditAction::Refuse},
      {character(31), EditAction::Refuse},
      {extended(kUp), EditAction::Refuse},
      {extended(kDown), EditAction::Refuse},
      {extended(kPageUp), EditAction::Refuse},
      {extended(kPageDown), EditAction::Refuse},
      {extended(kF1), EditAction::Refuse},
      {extended(kF1 + 9), EditAction::Refuse},
      {extended(255), EditAction::Refuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editActionOf(c.key), c.action) << int{c.key.ch} << "," << int{c.key.scan};
  }
}

TEST(LineEditor, EditingKeysShapeTheLine) {
  const struct {
    const char* keys;
    const char* line;
    int beeps;
  } cases[] = {
      {"reflexos{Enter}", "reflexos", 0},
      {"abc{Left}{Left}X{Enter}", "aXc", 0},            // overtype first
      {"abc{Left}{Left}{Ins}X{Enter}", "aXbc", 0},      // Ins: insert
      {"abc{Left}{Ins}{Ins}X{Enter}", "abX", 0},        // and back to overtype
      {"abc{Home}Z{Enter}", "Zbc", 0},
      {"abc{Home}{End}d{Enter}", "abcd", 0},
      {"abc{Bksp}{Enter}", "ab", 0},
      {"abc{Left}{Bksp}{Enter}", "ac", 0},
      {"abc{Home}{Del}{Enter}", "bc", 0},
      {"abc{Esc}xy{Enter}", "xy", 0},
      {"abc{Right}{Right}d{Enter}", "abcd", 0},
      {"{Bksp}{Left}{Del}{Home}{End}a{Enter}", "a", 0},  // nothing to do is no fault
      {"ab{Up}{Down}{F1}{F10}{Tab}c{Enter}", "abc", 5},
      {"ação{Enter}", "a\x87\x84o", 0},
  };
  for (const auto& c : cases) {
    ScriptedConsole rig(c.keys);
    std::string line;
    rig.run([&](Console& console) -> Task<void> { line = co_await console.readLine("  "); });
    EXPECT_EQ(line, c.line) << c.keys;
    EXPECT_EQ(rig.observer.count("beep"), c.beeps) << c.keys;
  }
}

TEST(LineEditor, TheScreenShowsThePromptAndTheLineAsEdited) {
  ScriptedConsole rig("abcdef{Home}{Del}{Del}{End}{Bksp}{Enter}");
  rig.run([](Console& console) -> Task<void> { co_await console.readLine("  "); });
  EXPECT_EQ(rig.row(1), "  ? cde");
  EXPECT_EQ(rig.console.cursorRow(), 2);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

TEST(LineEditor, TheTwoHundredFiftySixthCharacterBeepsAndIsLeftOut) {
  ScriptedConsole rig(std::string(256, 'k') + "{Enter}");
  std::string line;
  rig.run([&](Console& console) -> Task<void> { line = co_await console.readLine(""); });
  EXPECT_EQ(line, std::string(255, 'k'));
  EXPECT_EQ(rig.observer.count("beep"), 1);
  // In insert mode a full line takes nothing either; overtype still works.
  ScriptedConsole full(std::string(255, 'k') + "{Home}{Ins}x{Ins}y{Enter}");
  full.run([&](Console& console) -> Task<void> { line = co_await console.readLine(""); });
  EXPECT_EQ(line, "y" + std::string(254, 'k'));
  EXPECT_EQ(full.observer.count("beep"), 1);
}

TEST(LineEditor, ALongLineWrapsAndScrollsTheViewport) {
  ScriptedConsole rig(std::string(100, 'w') + "{Enter}");
  rig.run([](Console& console) -> Task<void> {
    console.setTextViewport(1, 3);
    console.moveCursor(3, 1);
    co_await console.readLine("  ");
  });
  // The prompt and 76 characters filled row 3, which then scrolled up.
  EXPECT_EQ(rig.row(1), "  ? " + std::string(76, 'w'));
  EXPECT_EQ(rig.row(2), std::string(24, 'w'));
  EXPECT_EQ(rig.row(3), "");
  EXPECT_EQ(rig.console.cursorRow(), 3);
}

TEST(LineEditor, ALineEndingInColumnEightyAdvancesOneRow) {
  ScriptedConsole rig(std::string(76, 'z') + "{Enter}");
  rig.run([](Console& console) -> Task<void> { co_await console.readLine("  "); });
  EXPECT_EQ(rig.row(1), "  ? " + std::string(76, 'z'));
  EXPECT_EQ(rig.console.cursorRow(), 2);
  EXPECT_EQ(rig.console.screen().scrollCount(), 0u);
}

// Enter ends the line from the row the editing cursor is on: what comes
// next starts on the row below it, even over the rest of a long line.
TEST(LineEditor, EnterEndsTheLineFromTheCursorsRow) {
  const std::string longLine = std::string(76, 'a') + std::string(60, 'b');  // rows 1 and 2
  const struct {
    std::string keys;
    int rowAfter;
  } cases[] = {
      {longLine + "{Enter}", 3},                                   // at the end
      {longLine + "{Home}{Enter}", 2},                             // on row 1
      {longLine + "{Left}{Enter}", 3},                             // on row 2
      {std::string(76, 'a') + "{Left}{Enter}", 2},                 // a full row, on it
      {std::string(76, 'a') + "b{Left}{Enter}", 3},                // column 1 of row 2
      {std::string(76, 'a') + "b{Left}{Left}{Enter}", 2},          // column 80 of row 1
      {std::string(250, 'c') + "{Home}{Right}{Enter}", 2},         // four rows, on the first
  };
  for (const auto& c : cases) {
    ScriptedConsole rig(c.keys);
    rig.run([](Console& console) -> Task<void> { co_await console.readLine("  "); });
    EXPECT_EQ(rig.console.cursorRow(), c.rowAfter) << c.keys;
    EXPECT_EQ(rig.console.cursorColumn(), 1) << c.keys;
  }
}

TEST(LineEditor, TheMarkFollowsTheCursorAndLeavesNoTrace) {
  std::optional<Cell> markWhileEditing;
  struct Peek final : HeadlessObserver {
    std::optional<Cell>* seen;
    void onShot(const ScreenModel& s, double) override { *seen = s.mark(); }
    void onBeep() override {}
    void onTone(double, double) override {}
  } peek;
  peek.seen = &markWhileEditing;
  HeadlessBackend backend(ScriptedConsole::parse("ab{Left}{shot}{Enter}"), peek);
  Console console(backend);
  runBlocking(backend, console, test::ignoring(console.readLine("  ")));
  ASSERT_TRUE(markWhileEditing.has_value());
  EXPECT_EQ(*markWhileEditing, (Cell{1, 6}));
  EXPECT_FALSE(console.screen().mark().has_value());
}

TEST(LineEditor, ThePromptIsNeverPrecededByALineEnd) {
  ScriptedConsole rig("ok{Enter}");
  rig.run([](Console& console) -> Task<void> {
    console.moveCursor(1, 78);
    co_await console.readLine("  ");
  });
  // "  ? " runs from column 78 into the next row instead of starting there.
  EXPECT_EQ(rig.row(1), std::string(77, ' ') + "  ?");
  EXPECT_EQ(rig.row(2), " ok");
}

TEST(LineEditor, ARefusedLineIsAskedAgainBelow) {
  ScriptedConsole rig("a,b{Enter}\"x\" y{Enter}ok{Enter}");
  std::string line;
  rig.run([&](Console& console) -> Task<void> { line = co_await console.readLine("Nome"); });
  EXPECT_EQ(line, "ok");
  EXPECT_EQ(rig.row(1), "Nome? a,b");
  EXPECT_EQ(rig.row(2), "");
  EXPECT_EQ(rig.row(3), "Redo from start");
  EXPECT_EQ(rig.row(4), "Nome? \"x\" y");
  EXPECT_EQ(rig.row(5), "");
  EXPECT_EQ(rig.row(6), "Redo from start");
  EXPECT_EQ(rig.row(7), "Nome? ok");
}

TEST(LineEditor, ANumberTooLargeSaysOverflowFirst) {
  ScriptedConsole rig("1e40{Enter}12x{Enter}-5{Enter}");
  float value = 0;
  rig.run([&](Console& console) -> Task<void> { value = co_await console.readNumber(" (1 a 54) "); });
  EXPECT_FLOAT_EQ(value, -5.0f);
  EXPECT_EQ(rig.row(1), " (1 a 54) ? 1e40");
  EXPECT_EQ(rig.row(2), "");
  EXPECT_EQ(rig.row(3), "Overflow");
  EXPECT_EQ(rig.row(4), "Redo from start");
  EXPECT_EQ(rig.row(5), " (1 a 54) ? 12x");
  EXPECT_EQ(rig.row(7), "Redo from start");
  EXPECT_EQ(rig.row(8), " (1 a 54) ? -5");
}

}  // namespace
}  // namespace quindora
