// Fuzz input bytes as key presses: bytes from 32 up are those characters,
// and the bytes below 32 name the editing, cursor and function keys, so that
// a short input reaches every key and a text file reads as typed text
// (a line feed is Enter).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key.h"

namespace quindora::fuzz {

// Into `events`, cleared first (a caller keeps it, and its room, from one
// input to the next).
inline void decodeKeys(const std::uint8_t* data, std::size_t size, std::vector<InputEvent>& events) {
  using namespace keys;
  // Slot 0 takes the next byte as a scan code and slot 25 as a character
  // (any of 0..255): keys no table lists. Slot 26 is Ctrl+Break.
  static constexpr std::array<Key, 32> kSlots = {
      extended(0),       extended(kLeft),    extended(kRight),   character(kCtrlC),
      extended(kHome),   extended(kEnd),     extended(kDelete),  extended(kInsert),
      character(kBackspace), character(kTab), character(kEnter), extended(kUp),
      extended(kDown),   character(kEnter),  character(kEscape), extended(kF1),
      extended(kF1 + 1), extended(kF1 + 2), extended(kF1 + 3), extended(kF1 + 4),
      extended(kF1 + 5), extended(kF1 + 6), extended(kF1 + 7), extended(kF1 + 8),
      extended(kF1 + 9), character(0),       Key{},              character(kEscape),
      extended(kInsert), extended(kDelete),  extended(kLeft),    extended(kRight)};
  constexpr std::size_t kRawScan = 0, kRawCharacter = 25, kBreak = 26;

  events.clear();
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 32) {
      events.push_back(InputEvent::of(character(b)));
    } else if (b == kBreak) {
      events.push_back(InputEvent::of(InputEvent::Type::Break));
    } else if (b == kRawScan || b == kRawCharacter) {
      const std::uint8_t next = i + 1 < size ? data[++i] : 0;
      events.push_back(InputEvent::of(b == kRawScan ? extended(next) : character(next)));
    } else {
      events.push_back(InputEvent::of(kSlots[b]));
    }
  }
}

}  // namespace quindora::fuzz
