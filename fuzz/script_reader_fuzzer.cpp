// The replay tool's script reader on random bytes: a script is read whole
// or refused with an error naming one of its lines, never both; only valid
// UTF-8 is read; and a script printed back from its items reads the same.
//
// Input: the script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/codepage/codepage860.h"
#include "backends/headless/script_reader.h"
#include "fuzz/invariant.h"

namespace quindora::fuzz {
namespace {

// Well-formed UTF-8 by the standard's table, written apart from the
// console's decoder.
bool validUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // A read past the end gives 0, which lies in none of the tail ranges, so a sequence cut short
    // at the end of the text, such as a lone C3, is refused without a separate bounds check.
    const auto b = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = b(i);
    auto tail = [&](std::size_t k, unsigned low, unsigned high) { return b(k) >= low && b(k) <= high; };
    std::size_t length = 0;
    // Length stays 0 for leads 80..C1 and F5..FF, which begin no sequence. The narrower
    // second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and values past
    // U+10FFFF (F4): ED A0 80 would be U+D800, but A0 is above 9F, so it gets 0.
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = tail(i + 1, 0x80, 0xBF) ? 2 : 0;
    else if (lead == 0xE0) length = tail(i + 1, 0xA0, 0xBF) && tail(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) length = tail(i + 1, 0x80, 0xBF) && tail(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (lead == 0xED) length = tail(i + 1, 0x80, 0x9F) && tail(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (lead == 0xF0) length = tail(i + 1, 0x90, 0xBF) && tail(i + 2, 0x80, 0xBF) && tail(i + 3, 0x80, 0xBF) ? 4 : 0;
    else if (lead >= 0xF1 && lead <= 0xF3) length = tail(i + 1, 0x80, 0xBF) && tail(i + 2, 0x80, 0xBF) && tail(i + 3, 0x80, 0xBF) ? 4 : 0;
    else if (lead == 0xF4) length = tail(i + 1, 0x80, 0x8F) && tail(i + 2, 0x80, 0xBF) && tail(i + 3, 0x80, 0xBF) ? 4 : 0;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// "line N: why", N one of the script's lines.
void requireErrorNamesALine(const std::string& error, std::string_view script) {
  require(error.rfind("line ", 0) == 0, "an error begins with its line");
  std::size_t pos = 5;
  long line = 0;
  while (pos < error.size() && error[pos] >= '0' && error[pos] <= '9' && line < 1000000000) line = line * 10 + (error[pos++] - '0');
  long lines = 1;
  for (char c : script) lines += c == '\n';
  require(pos > 5 && line >= 1 && line <= lines, "an error names one of the script's lines");
  require(error.compare(pos, 2, ": ") == 0 && error.size() > pos + 2, "an error says why after its line");
}

// Gives one event the spelling that readScript must turn back into an equal event. printed uses it
// for single events and for those inside a group, so both share one spelling.
std::string tokenOf(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::Break: return "{Break}";
    case InputEvent::Type::Close: return "{Close}";
    case InputEvent::Type::EndOfInput: require(false, "a script holds no end of input"); return "";
    case InputEvent::Type::Key: break;
  }
  const Key key = event.key;
  if (key.ch == 0) {
    switch (key.scan) {
      case keys::kDelete: return "{Del}";
      case keys::kInsert: return "{Ins}";
      case keys::kHome: return "{Home}";
      case keys::kEnd: return "{End}";
      case keys::kLeft: return "{Left}";
      case keys::kRight: return "{Right}";
      case keys::kUp: return "{Up}";
      case keys::kDown: return "{Down}";
      default:
        // The ten codes from kF1 on print as {F1} to {F10}: kF1 + 9 gives {F10}. Any other code
        // reaching here means the reader produced a key that none of these tokens names.
        require(key.scan >= keys::kF1 && key.scan < keys::kF1 + 10, "a script's scan codes are its tokens'");
        return "{F" + std::to_string(key.scan - keys::kF1 + 1) + "}";
    }
  }
  // Braces delimit tokens, so a brace as a key needs a token of its own; Enter needs one too,
  // since the newline that printed puts after {shot} must read back as no key.
  switch (key.ch) {
    case keys::kEnter: return "{Enter}";
    case keys::kEscape: return "{Esc}";
    case keys::kBackspace: return "{Bksp}";
    case keys::kTab: return "{Tab}";
    case keys::kCtrlC: return "{CtrlC}";
    case '{': return "{lbrace}";
    case '}': return "{rbrace}";
    default: break;
  }
  std::string text;
  appendUtf8(text, cp860ToUnicode(key.ch));
  return text;
}

std::string printed(const ScriptReadResult& result) {
  std::string script;
  for (const ScriptItem& item : result.items) {
    switch (item.kind) {
      case ScriptItem::Kind::Event: script += tokenOf(item.event); break;
      case ScriptItem::Kind::Shot: script += "{shot}\n"; break;
      case ScriptItem::Kind::Ahead:
        script += "{ahead}";
        for (const InputEvent& event : item.group) script += tokenOf(event);
        script += "{/ahead}";
        break;
    }
  }
  return script;
}

// Groups are compared for every kind, but event only where the kind is Event, so a leftover value
// in a Shot or Ahead item makes no difference.
bool sameItems(const ScriptReadResult& a, const ScriptReadResult& b) {
  if (a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const ScriptItem &x = a.items[i], &y = b.items[i];
    if (x.kind != y.kind || x.group != y.group || (x.kind == ScriptItem::Kind::Event && x.event != y.event)) return false;
  }
  return true;
}

}  // namespace
}  // namespace quindora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quindora;
  using namespace quindora::fuzz;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const ScriptReadResult result = readScript(script);
  require(result.ok == result.error.empty(), "a script is read or refused with its reason, never both");
  if (!result.ok) {
    require(result.items.empty(), "a refused script gives no items");
    requireErrorNamesALine(result.error, script);
    require(validUtf8(result.error), "an error is UTF-8 text");
    return 0;
  }
  require(validUtf8(script), "only UTF-8 scripts are read");
  for (const ScriptItem& item : result.items) {
    require(item.kind == ScriptItem::Kind::Ahead || item.group.empty(), "only a group holds keys typed at once");
    for (const InputEvent& event : item.group) require(event.type != InputEvent::Type::EndOfInput, "a group holds keys");
  }
  // The items are compared and not the two texts, because the printed script has a layout of its
  // own, such as a newline after each {shot}.
  const std::string again = printed(result);
  const ScriptReadResult reread = readScript(again);
  require(reread.ok, "a script printed from its items reads");
  require(sameItems(result, reread), "a script printed from its items reads the same");
  return 0;
}
