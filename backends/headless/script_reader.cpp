/*
 * Turns replay text into script items in one left-to-right pass. Each step takes a line end, a
 * brace token or one character, and keys go through one helper that puts them straight into the
 * script or, between {ahead} and {/ahead}, into a waiting group. Token names resolve through a
 * small table plus a rule for the function keys. The first problem ends the pass with a message
 * and no items, so a caller gets a whole script or none.
 */
#include "backends/headless/script_reader.h"

#include <optional>

#include "console/codepage/codepage860.h"

namespace quindora {
namespace {

// Names match exactly, case included. An empty result means no key has that name; {shot} and the
// ahead pair are handled by the caller.
std::optional<InputEvent> tokenEvent(std::string_view name) {
  struct Token {
    std::string_view name;
    InputEvent event;
  };
  using T = InputEvent::Type;
  static constexpr Token kTokens[] = {
      {"Enter", InputEvent::of(keys::character(keys::kEnter))},
      {"Esc", InputEvent::of(keys::character(keys::kEscape))},
      {"Bksp", InputEvent::of(keys::character(keys::kBackspace))},
      {"Tab", InputEvent::of(keys::character(keys::kTab))},
      {"Del", InputEvent::of(keys::extended(keys::kDelete))},
      {"Ins", InputEvent::of(keys::extended(keys::kInsert))},
      {"Home", InputEvent::of(keys::extended(keys::kHome))},
      {"End", InputEvent::of(keys::extended(keys::kEnd))},
      {"Left", InputEvent::of(keys::extended(keys::kLeft))},
      {"Right", InputEvent::of(keys::extended(keys::kRight))},
      {"Up", InputEvent::of(keys::extended(keys::kUp))},
      {"Down", InputEvent::of(keys::extended(keys::kDown))},
      {"Break", InputEvent::of(T::Break)},
      {"CtrlC", InputEvent::of(keys::character(keys::kCtrlC))},
      {"Close", InputEvent::of(T::Close)},
      {"lbrace", InputEvent::of(keys::character('{'))},
      {"rbrace", InputEvent::of(keys::character('}'))},
  };
  for (const Token& token : kTokens) {
    if (token.name == name) return token.event;
  }
  // Function keys are worked out: "F10" gives n = 10 and the code kF1 + 9. F0 and F11 fail the
  // range, and F01 fails the leading-zero test.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 10 && name[1] != '0') return InputEvent::of(keys::extended(static_cast<std::uint8_t>(keys::kF1 + n - 1)));
  }
  return std::nullopt;
}

// A token's name is quoted in errors, so it must be text a terminal shows.
bool validUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (!decodeUtf8(text, pos)) return false;
  }
  return true;
}

}  // namespace

ScriptReadResult readScript(std::string_view utf8) {
  ScriptReadResult result;
  std::vector<InputEvent>* group = nullptr;  // inside {ahead}
  std::vector<InputEvent> pending;
  int line = 1;
  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.items.clear();
    result.error = "line " + std::to_string(line) + ": " + why;
    return result;
  };
  auto add = [&](InputEvent event) {
    if (group) group->push_back(event);
    else result.items.push_back(ScriptItem::of(event));
  };

  for (std::size_t pos = 0; pos < utf8.size();) {
    const char c = utf8[pos];
    if (c == '\n') {
      ++line;
      ++pos;
      continue;
    }
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c == '{') {
      // The search stops at a line end too, so a token cannot span lines and the line count stays
      // right for errors.
      const std::size_t close = utf8.find_first_of("}\n", pos + 1);
      if (close == std::string_view::npos || utf8[close] != '}') return fail("a '{' without its '}' (type it as {lbrace})");
      const std::string_view name = utf8.substr(pos + 1, close - pos - 1);
      pos = close + 1;
      if (name == "shot") {
        if (group) return fail("{shot} inside {ahead}");
        result.items.push_back(ScriptItem::shot());
      } else if (name == "ahead") {
        if (group) return fail("{ahead} inside {ahead}");
        pending.clear();
        group = &pending;
      } else if (name == "/ahead") {
        if (!group) return fail("{/ahead} without {ahead}");
        result.items.push_back(ScriptItem::ahead(std::move(pending)));
        // A moved-from vector has no promised contents, so it is set empty again for the next
        // group.
        pending = {};
        group = nullptr;
      } else if (auto event = tokenEvent(name)) {
        add(*event);
      } else if (!validUtf8(name)) {
        // Checked once no token has matched, because the message below quotes the name.
        return fail("the script is not valid UTF-8");
      } else {
        return fail("unknown token {" + std::string(name) + "}");
      }
      continue;
    }
    const auto decoded = decodeUtf8(utf8, pos);
    if (!decoded) return fail("the script is not valid UTF-8");
    // Line ends were taken above, so what is refused here includes a raw tab.
    if (*decoded < 0x20 || *decoded == 0x7F) return fail("a control character (use a token such as {Tab})");
    const auto byte = unicodeToCp860(*decoded);
    if (!byte) {
      std::string shown;
      appendUtf8(shown, *decoded);
      return fail("'" + shown + "' is not in code page 860");
    }
    add(InputEvent::of(keys::character(*byte)));
  }
  // By now the line number is that of the script's end, not of the {ahead} left open.
  if (group) return fail("{ahead} without {/ahead}");
  result.ok = true;
  return result;
}

}  // namespace quindora
