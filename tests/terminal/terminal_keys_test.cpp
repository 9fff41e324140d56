// The terminal's input as the PC's keys: characters, key codes, Ctrl+C.
#include "backends/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace quindora {
namespace {

// An event holding a default Key: input did arrive, but no key of the PC stands for it. It differs
// from nullopt, which means nothing to deliver.
const InputEvent kRefused = InputEvent::of(Key{});

InputEvent ch(std::uint8_t c) { return InputEvent::of(keys::character(c)); }
InputEvent ext(std::uint8_t scan) { return InputEvent::of(keys::extended(scan)); }

// One call of translateTerminalKey and its result; the name only labels a failure.
struct KeyCase {
  const char* name;
  // What the curses read returned: OK makes code a character, KEY_CODE_YES makes it a KEY_
  // constant, ERR means nothing was read.
  int status;
  unsigned code;
  // Empty where the program gets no event at all, as for F11, the mouse or ERR.
  std::optional<InputEvent> expected;
};

TEST(TerminalKeys, EachInputGivesTheKeyTheWindowGives) {
  // Characters expect their code page 860 byte, so U'é' gives 0x82. Return, line feed and the
  // keypad's Enter all meet in kEnter; 127, 8 and KEY_BACKSPACE all meet in kBackspace. Control
  // codes pass as themselves, except 3, which becomes a Break event and not a character.
  const KeyCase cases[] = {
      {"letter", OK, 'a', ch('a')},
      {"digit", OK, '7', ch('7')},
      {"e acute", OK, U'é', ch(0x82)},
      {"c cedilla", OK, U'ç', ch(0x87)},
      {"A tilde", OK, U'Ã', ch(0x8E)},
      {"o circumflex", OK, U'ô', ch(0x93)},
      {"euro sign, not in the code page", OK, U'€', kRefused},
      {"a symbol that is a control byte's picture", OK, U'☺', kRefused},
      {"return", OK, '\r', ch(keys::kEnter)},
      {"line feed", OK, '\n', ch(keys::kEnter)},
      {"keypad enter", KEY_CODE_YES, KEY_ENTER, ch(keys::kEnter)},
      {"delete character", OK, 127, ch(keys::kBackspace)},
      {"control H", OK, 8, ch(keys::kBackspace)},
      {"backspace key code", KEY_CODE_YES, KEY_BACKSPACE, ch(keys::kBackspace)},
      {"tab", OK, '\t', ch(keys::kTab)},
      {"escape", OK, 27, ch(keys::kEscape)},
      {"control A", OK, 1, ch(1)},
      {"control Z", OK, 26, ch(26)},
      {"control C is the break key", OK, 3, InputEvent::of(InputEvent::Type::Break)},
      {"delete", KEY_CODE_YES, KEY_DC, ext(keys::kDelete)},
      {"insert", KEY_CODE_YES, KEY_IC, ext(keys::kInsert)},
      {"home", KEY_CODE_YES, KEY_HOME, ext(keys::kHome)},
      {"end", KEY_CODE_YES, KEY_END, ext(keys::kEnd)},
      {"left", KEY_CODE_YES, KEY_LEFT, ext(keys::kLeft)},
      {"right", KEY_CODE_YES, KEY_RIGHT, ext(keys::kRight)},
      {"up", KEY_CODE_YES, KEY_UP, ext(keys::kUp)},
      {"down", KEY_CODE_YES, KEY_DOWN, ext(keys::kDown)},
      {"F1", KEY_CODE_YES, static_cast<unsigned>(KEY_F(1)), ext(keys::kF1)},
      {"F10", KEY_CODE_YES, static_cast<unsigned>(KEY_F(10)), ext(keys::kF1 + 9)},
      {"F11 is the terminal's own", KEY_CODE_YES, static_cast<unsigned>(KEY_F(11)), std::nullopt},
      {"mouse", KEY_CODE_YES, KEY_MOUSE, std::nullopt},
      {"no input", ERR, 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    const TerminalInput in = translateTerminalKey(c.status, c.code);
    EXPECT_EQ(in.event, c.expected) << c.name;
    // Holds for the ERR row too: an empty event alone must not be read as a resize.
    EXPECT_FALSE(in.resized) << c.name;
  }
}

// KEY_RESIZE arrives as a key code like the arrows, but must set the flag and leave the event
// empty, or a resize would reach the program as a keystroke.
TEST(TerminalKeys, ResizeIsNoKey) {
  const TerminalInput in = translateTerminalKey(KEY_CODE_YES, KEY_RESIZE);
  EXPECT_TRUE(in.resized);
  EXPECT_FALSE(in.event.has_value());
}

}  // namespace
}  // namespace quindora
