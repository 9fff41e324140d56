/*
 * Translates the browser's key names and edit types into the program's input events. A keydown is
 * tested in a fixed order: full screen, Pause, Ctrl with a character, named keys, then function
 * keys; the first match settles it. A plain character such as "a" matches none and gives no input
 * here, since typed text reaches the backend as a separate Text event.
 */
#include "backends/browser/web_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

// Names are matched exactly, including case. The first four give character keys, the rest extended
// ones.
constexpr std::array<std::pair<std::string_view, Key>, 14> kNamedKeys{{
    {"Enter", keys::character(keys::kEnter)},
    {"Backspace", keys::character(keys::kBackspace)},
    {"Tab", keys::character(keys::kTab)},
    {"Escape", keys::character(keys::kEscape)},
    {"Delete", keys::extended(keys::kDelete)},
    {"Insert", keys::extended(keys::kInsert)},
    {"Home", keys::extended(keys::kHome)},
    {"End", keys::extended(keys::kEnd)},
    {"PageUp", keys::extended(keys::kPageUp)},
    {"PageDown", keys::extended(keys::kPageDown)},
    {"ArrowUp", keys::extended(keys::kUp)},
    {"ArrowDown", keys::extended(keys::kDown)},
    {"ArrowLeft", keys::extended(keys::kLeft)},
    {"ArrowRight", keys::extended(keys::kRight)},
}};

// F1 to F10 by name; F11 and F12 are not the program's.
std::optional<Key> functionKey(std::string_view key) {
  // The length limit keeps out the plain letter "F" and holds the number to two digits.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // "F10" gives n = 10 and so kF1 + 9; "F01" is refused for its leading zero, "F11" for its range.
  if (n < 1 || n > 10 || (key.size() == 3 && key[1] == '0')) return std::nullopt;
  return keys::extended(static_cast<std::uint8_t>(keys::kF1 + n - 1));
}

// The one character of `key`, when it is one.
std::optional<char32_t> singleCharacter(std::string_view key) {
  std::size_t pos = 0;
  const std::optional<char32_t> c = decodeUtf8(key, pos);
  // Left-over bytes mean a name, not a character: "Enter" decodes its "E" and stops at 1 of 5.
  if (!c || pos != key.size()) return std::nullopt;
  return c;
}

}  // namespace

KeyTranslation translateWebKey(std::string_view key, std::string_view code, unsigned modifiers) {
  KeyTranslation out;
  const bool ctrl = (modifiers & web_modifiers::kCtrl) != 0;
  const bool alt = (modifiers & web_modifiers::kAlt) != 0;
  const auto give = [&](Key k) { out.input.push_back(InputEvent::of(k)); };

  // This comes before the table, where Alt+Enter would otherwise be given as a plain Enter.
  if (key == "F11" || (alt && key == "Enter")) {
    out.toggleFullscreen = true;
    return out;
  }
  // With Ctrl the Pause key reports itself as Cancel on some systems.
  if (code == "Pause" || key == "Pause" || key == "Cancel") {
    // Pause without Ctrl is swallowed and gives nothing.
    if (ctrl) out.input.push_back(InputEvent::of(InputEvent::Type::Break));
    return out;
  }
  // Ctrl+letter by the layout's letter; with Alt too it may be AltGr.
  if (ctrl && !alt) {
    if (const std::optional<char32_t> c = singleCharacter(key)) {
      if (const std::optional<Key> k = keys::ctrlLetter(*c)) give(*k);
      // Returns even when the character has no control key, so the combination is dropped. A name
      // such as "Enter" is not one character and goes on to the table, so Ctrl+Enter acts as
      // Enter.
      return out;
    }
  }
  for (const auto& [name, k] : kNamedKeys) {
    if (key == name) {
      give(k);
      return out;
    }
  }
  if (const std::optional<Key> k = functionKey(key)) give(*k);
  return out;
}

// Only a backward delete and the two kinds of line break become keys; any other edit type gives an
// empty list.
std::vector<InputEvent> translateWebEdit(std::string_view inputType) {
  if (inputType == "deleteContentBackward") return {InputEvent::of(keys::character(keys::kBackspace))};
  if (inputType == "insertLineBreak" || inputType == "insertParagraph") {
    return {InputEvent::of(keys::character(keys::kEnter))};
  }
  return {};
}

}  // namespace quindora
