// What the device is told of the line being edited (Device::editedLine),
// key by key through the console's line reads: each change of the text,
// the cursor or the mode once, an empty line when the read ends, and an
// empty line whenever type-ahead is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/codepage/codepage860.h"
#include "tests/support/forwarding_backend.h"
#include "tests/support/scripted_console.h"

namespace quindora {
namespace {

// The line as a reviewer meets it: in insert mode the cursor a bar
// ("ab|c"), in overtype the character it would replace in brackets ("a[b]c",
// "ab[]" at the end).
std::string shown(const Device::EditedLine& line) {
  std::vector<std::string> chars;
  for (std::size_t pos = 0; pos < line.text.size();) {
    const std::size_t from = pos;
    if (!decodeUtf8(line.text, pos)) return "<not UTF-8>";
    chars.emplace_back(line.text.substr(from, pos - from));
  }
  if (line.cursor > chars.size()) return "<cursor past the end>";
  std::string out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (i == line.cursor) out += line.overtype ? "[" + chars[i] + "]" : "|" + chars[i];
    else out += chars[i];
  }
  if (line.cursor == chars.size()) out += line.overtype ? "[]" : "|";
  return out;
}

class LineRecorder final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  void editedLine(const EditedLine& line) override { told.push_back(shown(line)); }
  std::vector<std::string> told;
};

struct Rig {
  explicit Rig(const std::string& script) : headless(test::ScriptedConsole::parse(script), observer), recorder(headless), console(recorder) {}
  test::RecordingObserver observer;
  HeadlessBackend headless;
  LineRecorder recorder;
  Console console;
};

using Told = std::vector<std::string>;

TEST(EditedLine, EachEditIsToldAsTheLineEditorHasIt) {
  const struct {
    const char* keys;
    Told told;
  } cases[] = {
      {"ab{Enter}", {"a[]", "ab[]", "[]"}},
      // Overtype: the cursor's character is the one a key replaces.
      {"abc{Left}{Left}X{Home}{End}{Enter}",
       {"a[]", "ab[]", "abc[]", "ab[c]", "a[b]c", "aX[c]", "[a]Xc", "aXc[]", "[]"}},
      // Insert mode, and keys that change nothing told nothing.
      {"abc{Left}{Ins}Z{Bksp}{Del}{Del}{Right}{Ins}{Enter}",
       {"a[]", "ab[]", "abc[]", "ab[c]", "ab|c", "abZ|c", "ab|c", "ab|", "ab[]", "[]"}},
      {"{Ins}a{Home}{Ins}{Enter}", {"|", "a|", "|a", "[a]", "[]"}},
      {"ab{Esc}{Esc}{Left}{Bksp}x{Enter}", {"a[]", "ab[]", "[]", "x[]", "[]"}},
      // Refused keys beep and tell nothing; an empty Enter tells nothing new.
      {"a{Up}{Tab}{F1}{Bksp}{Enter}", {"a[]", "[]"}},
      // The cursor counts characters, not bytes.
      {"ação{Left}{Left}{Del}{Enter}", {"a[]", "aç[]", "açã[]", "ação[]", "açã[o]", "aç[ã]o", "aç[o]", "[]"}},
      // Ctrl+C while editing ends the read: the box holds nothing then.
      {"ab{CtrlC}", {"a[]", "ab[]", "[]"}},
      {"ab{Break}", {"a[]", "ab[]", "[]"}},
  };
  for (const auto& c : cases) {
    Rig rig(c.keys);
    runBlocking(rig.recorder, rig.console, test::ignoring(rig.console.readLine("")));
    EXPECT_EQ(rig.recorder.told, c.told) << c.keys;
  }
}

TEST(EditedLine, TwoReadsAndADropEachEndEmpty) {
  Rig rig("a{Ins}b{Enter}cd{Left}{Enter}xy");
  runBlocking(rig.recorder, rig.console, [](Console& console) -> Task<void> {
    (void)co_await console.readLine("");
    (void)co_await console.readLine("");  // starts over in overtype
    console.dropTypeAhead();                // "xy" thrown away: told even though the line is empty already
    console.dropTypeAhead();
  }(rig.console));
  EXPECT_EQ(rig.recorder.told, (Told{"a[]", "a|", "ab|", "[]", "c[]", "cd[]", "c[d]", "[]", "[]", "[]"}));
}

}  // namespace
}  // namespace quindora
