/*
 * Turns one curses read into a key event, a size change or nothing, judging by its status first
 * and its code second. Key codes go through a table; characters are tried as control keys, then as
 * Ctrl+letter, and the rest converted to code page 860. No state is kept between calls.
 */
#include "backends/terminal/terminal_keys.h"

#include <curses.h>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

std::optional<Key> keyCode(unsigned code) {
  switch (code) {
    case KEY_ENTER: return keys::character(keys::kEnter);
    case KEY_BACKSPACE: return keys::character(keys::kBackspace);
    case KEY_BTAB: return keys::character(keys::kTab);
    case KEY_DC: return keys::extended(keys::kDelete);
    case KEY_IC: return keys::extended(keys::kInsert);
    case KEY_HOME:
    case KEY_A1: return keys::extended(keys::kHome);
    case KEY_END:
    case KEY_C1: return keys::extended(keys::kEnd);
    case KEY_PPAGE:
    case KEY_A3: return keys::extended(keys::kPageUp);
    case KEY_NPAGE:
    case KEY_C3: return keys::extended(keys::kPageDown);
    case KEY_UP: return keys::extended(keys::kUp);
    case KEY_DOWN: return keys::extended(keys::kDown);
    case KEY_LEFT: return keys::extended(keys::kLeft);
    case KEY_RIGHT: return keys::extended(keys::kRight);
    default: break;
  }
  // Curses numbers the function keys consecutively, so KEY_F(3) gives kF1 + 2, while KEY_F(11)
  // falls through to no key.
  if (code >= static_cast<unsigned>(KEY_F(1)) && code <= static_cast<unsigned>(KEY_F(10))) {
    return keys::extended(static_cast<std::uint8_t>(keys::kF1 + (code - KEY_F(1))));
  }
  return std::nullopt;  // keys the program has no use for
}

}  // namespace

TerminalInput translateTerminalKey(int status, unsigned code) {
  TerminalInput out;
  if (status == KEY_CODE_YES) {
    if (code == static_cast<unsigned>(KEY_RESIZE)) {
      out.resized = true;
    } else if (const std::optional<Key> key = keyCode(code)) {
      out.event = InputEvent::of(*key);
    }
    // Returns even without an event: key codes are not code points and must not reach the
    // character switch below.
    return out;
  }
  if (status != OK) return out;

  switch (code) {
    case keys::kCtrlC: out.event = InputEvent::of(InputEvent::Type::Break); return out;
    case '\r':
    case '\n': out.event = InputEvent::of(keys::character(keys::kEnter)); return out;
    case 127:
    case keys::kBackspace: out.event = InputEvent::of(keys::character(keys::kBackspace)); return out;
    case keys::kTab: out.event = InputEvent::of(keys::character(keys::kTab)); return out;
    case keys::kEscape: out.event = InputEvent::of(keys::character(keys::kEscape)); return out;
    default: break;
  }
  // Comes after the switch because Ctrl+M and Ctrl+J send the same characters as Enter, 13 and 10,
  // and must stay Enter.
  if (const std::optional<Key> key = keys::ctrlLetterCharacter(static_cast<char32_t>(code))) {
    out.event = InputEvent::of(*key);
    return out;
  }
  out.event = InputEvent::of(keys::typed(unicodeToCp860(static_cast<char32_t>(code))));
  return out;
}

}  // namespace quindora
