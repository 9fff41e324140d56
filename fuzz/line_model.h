// A plain model of what the line editor's keys do to the line, written from
// the key list the learner is given: the line a key stream must leave, and
// which keys must be refused.
#pragma once

#include <cstddef>
#include <string>

#include "console/key.h"

namespace quindora::fuzz {

struct LineModel {
  enum class Result { Taken, Refused, Enter, Stop };
  static constexpr std::size_t kMaxLength = 255;

  std::string text;
  std::size_t cursor = 0;
  bool insert = false;

  Result feed(Key key) {
    if (key.ch >= 32) {
      if (insert || cursor == text.size()) {
        if (text.size() == kMaxLength) return Result::Refused;
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(cursor), static_cast<char>(key.ch));
      } else {
        text[cursor] = static_cast<char>(key.ch);
      }
      ++cursor;
      return Result::Taken;
    }
    switch (key.ch) {
      case keys::kEnter: return Result::Enter;
      case keys::kCtrlC: return Result::Stop;
      case keys::kBackspace:
        if (cursor > 0) text.erase(--cursor, 1);
        return Result::Taken;
      case keys::kEscape:
        text.clear();
        cursor = 0;
        return Result::Taken;
      case 0: break;
      default: return Result::Refused;
    }
    switch (key.scan) {
      case keys::kLeft: cursor -= cursor > 0; break;
      case keys::kRight: cursor += cursor < text.size(); break;
      case keys::kHome: cursor = 0; break;
      case keys::kEnd: cursor = text.size(); break;
      case keys::kDelete:
        if (cursor < text.size()) text.erase(cursor, 1);
        break;
      case keys::kInsert: insert = !insert; break;
      default: return Result::Refused;
    }
    return Result::Taken;
  }
};

}  // namespace quindora::fuzz
