// The keyboard's own key type: what a backend produces, whatever device it reads.
#pragma once

#include <cstdint>
#include <optional>

namespace quindora {

// A key press as the PC reports it: a code page 860 character, or
// character 0 with a scan code for keys that have none.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

namespace keys {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;

// Scan codes of the keys without a character.
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;

constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
constexpr Key extended(std::uint8_t scan) { return Key{0, scan}; }

// A typed character, as code page 860 has it (nullopt: it has none). Bytes
// below 32 and 127 are control keys (13 is Enter), whatever symbol they
// show: a typed symbol never becomes one. Those, and characters outside the
// code page, come as key 0,0, which every reader refuses, so that the
// learner hears that it was refused.
constexpr Key typed(std::optional<std::uint8_t> cp860) {
  return cp860 && *cp860 >= 32 && *cp860 != 127 ? character(*cp860) : Key{};
}

// Ctrl with a letter of the layout ('a' to 'z', either case) is character
// 1 to 26; nullopt for anything else.
constexpr std::optional<Key> ctrlLetter(char32_t letter) {
  if (letter >= U'a' && letter <= U'z') return character(static_cast<std::uint8_t>(letter - U'a' + 1));
  if (letter >= U'A' && letter <= U'Z') return character(static_cast<std::uint8_t>(letter - U'A' + 1));
  return std::nullopt;
}

// The same keys as a terminal delivers them, already as characters 1 to
// 26; nullopt for any other character.
constexpr std::optional<Key> ctrlLetterCharacter(char32_t code) {
  return code >= 1 && code <= 26 ? ctrlLetter(U'a' + (code - 1)) : std::nullopt;
}
}  // namespace keys

// What a backend hands to the console: a key, Ctrl+Break, the window's
// close button, or (for scripted input) the end of the script.
struct InputEvent {
  enum class Type { Key, Break, Close, EndOfInput };
  Type type = Type::Key;
  Key key{};
  // When the learner made it, in seconds on the device's input clock
  // (Device::inputTime); nullopt: when it is delivered. A device that may
  // hand keys on late (a page held by a blocking call) stamps them, so that
  // a key pressed before a type-ahead drop is dropped however late it comes.
  std::optional<double> madeAt{};

  static constexpr InputEvent of(Key k) { return InputEvent{Type::Key, k, std::nullopt}; }
  static constexpr InputEvent of(Type t) { return InputEvent{t, Key{}, std::nullopt}; }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace quindora
