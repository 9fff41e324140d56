// From the browser's keyboard events to the PC's keys. Knows no browser:
// the page hands over each event's `key` and `code` and its modifiers.
#pragma once

#include <string_view>
#include <vector>

#include "backends/common/key_translation.h"
#include "console/key.h"

namespace quindora {

// KeyboardEvent's modifier flags, as the page packs them.
namespace web_modifiers {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kMeta = 8;
}  // namespace web_modifiers

// What one keydown gives. Printable characters come only as text (the
// input events of the page's text box, translated by typedText), so that
// dead keys, compose, input methods and virtual keyboards work and no key
// arrives twice; a keydown gives the keys without text (Enter, Backspace,
// Tab, Esc, the editing and function keys), Ctrl+letter and Ctrl+Pause.
KeyTranslation translateWebKey(std::string_view key, std::string_view code, unsigned modifiers);

// What an edit of the text box that inserts no text gives: a virtual
// keyboard's Backspace or Enter ("deleteContentBackward",
// "insertLineBreak"), which come without a keydown of their own.
std::vector<InputEvent> translateWebEdit(std::string_view inputType);

}  // namespace quindora
