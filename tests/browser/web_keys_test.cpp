// The browser's keys as the program reads them: the same keys as the
// window's (tests/window/sdl_keys_test.cpp), from the page's `key` and `code`.
#include "backends/browser/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/common/typed_text.h"

namespace quindora {
namespace {

using namespace web_modifiers;

InputEvent ch(std::uint8_t c) { return InputEvent::of(keys::character(c)); }
InputEvent ext(std::uint8_t s) { return InputEvent::of(keys::extended(s)); }
const InputEvent kRefused = InputEvent::of(Key{});
const InputEvent kBreak = InputEvent::of(InputEvent::Type::Break);

struct Case {
  const char* key;
  const char* code;
  unsigned modifiers;
  std::vector<InputEvent> input;
  bool toggleFullscreen = false;
};

TEST(WebKeys, TranslatesEachKindOfKey) {
  const std::vector<Case> cases = {
      {"Enter", "Enter", 0, {ch(13)}},
      {"Enter", "NumpadEnter", 0, {ch(13)}},
      {"Backspace", "Backspace", 0, {ch(8)}},
      {"Tab", "Tab", kShift, {ch(9)}},
      {"Escape", "Escape", 0, {ch(27)}},
      {"Delete", "Delete", 0, {ext(83)}},
      {"Delete", "NumpadDecimal", 0, {ext(83)}},
      {"Insert", "Insert", 0, {ext(82)}},
      {"Home", "Home", 0, {ext(71)}},
      {"End", "Numpad1", 0, {ext(79)}},
      {"PageUp", "PageUp", 0, {ext(73)}},
      {"PageDown", "PageDown", 0, {ext(81)}},
      {"ArrowUp", "ArrowUp", 0, {ext(72)}},
      {"ArrowDown", "ArrowDown", 0, {ext(80)}},
      {"ArrowLeft", "ArrowLeft", 0, {ext(75)}},
      {"ArrowRight", "ArrowRight", 0, {ext(77)}},
      {"F1", "F1", 0, {ext(59)}},
      {"F10", "F10", 0, {ext(68)}},
      // Ctrl+letter by the layout's letter, either case; Ctrl+C is the
      // line reads' break.
      {"c", "KeyC", kCtrl, {ch(3)}},
      {"C", "KeyC", kCtrl | kShift, {ch(3)}},
      {"z", "KeyY", kCtrl, {ch(26)}},
      // Ctrl+Pause is Ctrl+Break, whatever name the system gives it; Pause
      // alone is nothing.
      {"Pause", "Pause", kCtrl, {kBreak}},
      {"Cancel", "Pause", kCtrl, {kBreak}},
      {"Pause", "Pause", 0, {}},
      // The page's own keys.
      {"F11", "F11", 0, {}, true},
      {"Enter", "Enter", kAlt, {}, true},
      // Not the program's: F11 and up, modifiers alone, printable keys
      // (their text comes as text), AltGr's Ctrl+Alt, unknown names.
      {"F12", "F12", 0, {}},
      {"F1x", "F1", 0, {}},
      {"F01", "F1", 0, {}},
      {"Shift", "ShiftLeft", kShift, {}},
      {"Control", "ControlLeft", kCtrl, {}},
      {"a", "KeyA", 0, {}},
      {"ç", "Semicolon", 0, {}},
      {"@", "Digit2", kCtrl | kAlt, {}},
      {"Dead", "BracketLeft", 0, {}},
      {"Unidentified", "", 0, {}},
      {"", "", 0, {}},
  };
  for (const Case& c : cases) {
    const KeyTranslation t = translateWebKey(c.key, c.code, c.modifiers);
    EXPECT_EQ(t.input, c.input) << c.key << " " << c.code << " " << c.modifiers;
    EXPECT_EQ(t.toggleFullscreen, c.toggleFullscreen) << c.key << " " << c.code;
  }
}

TEST(WebKeys, TextBoxEditsWithoutTextAreKeys) {
  EXPECT_EQ(translateWebEdit("deleteContentBackward"), std::vector<InputEvent>{ch(8)});
  EXPECT_EQ(translateWebEdit("insertLineBreak"), std::vector<InputEvent>{ch(13)});
  EXPECT_EQ(translateWebEdit("insertParagraph"), std::vector<InputEvent>{ch(13)});
  EXPECT_TRUE(translateWebEdit("insertText").empty());
  EXPECT_TRUE(translateWebEdit("deleteContentForward").empty());
}

TEST(WebKeys, ComposedTextIsOneKeyACharacter) {
  // á ã ç as dead keys, compose and ABNT2 give them; € and a control
  // character code page 860 has no typed key for are refused.
  EXPECT_EQ(typedText("áãç"), (std::vector<InputEvent>{ch(0xA0), ch(0x84), ch(0x87)}));
  EXPECT_EQ(typedText("a€\tb"), (std::vector<InputEvent>{ch('a'), kRefused, kRefused, ch('b')}));
  EXPECT_EQ(typedText("\xC3"), (std::vector<InputEvent>{kRefused}));
  EXPECT_TRUE(typedText("").empty());
}

}  // namespace
}  // namespace quindora
