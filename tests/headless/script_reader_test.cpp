// Reading replay scripts: keys, tokens, groups typed at once, and the
// scripts that must be refused with their line.
#include "backends/headless/script_reader.h"

#include <gtest/gtest.h>

namespace quindora {
namespace {

// The argument is the code page 860 byte, not the Unicode code point: é is 0x82 here.
InputEvent key(std::uint8_t ch) { return InputEvent::of(keys::character(ch)); }
InputEvent scan(std::uint8_t code) { return InputEvent::of(keys::extended(code)); }

// Uses EXPECT because ASSERT needs a function that returns void. A refused script is recorded as a
// failure and the events are still returned, so callers check the count before they index.
std::vector<InputEvent> eventsOf(const std::string& script) {
  const ScriptReadResult result = readScript(script);
  EXPECT_TRUE(result.ok) << result.error;
  std::vector<InputEvent> events;
  for (const ScriptItem& item : result.items) {
    EXPECT_EQ(item.kind, ScriptItem::Kind::Event);
    events.push_back(item.event);
  }
  return events;
}

TEST(ScriptReader, EveryTokenIsOneKey) {
  using T = InputEvent::Type;
  // The function keys run on from 59, so {F10} is 59 + 9 = 68. A lone } stands for itself, while {
  // has to be written {lbrace} because it opens a token. A character of several UTF-8 bytes is
  // still one key.
  const struct {
    const char* token;
    InputEvent event;
  } cases[] = {
      {"{Enter}", key(13)},          {"{Esc}", key(27)},          {"{Bksp}", key(8)},
      {"{Tab}", key(9)},             {"{Del}", scan(83)},         {"{Ins}", scan(82)},
      {"{Home}", scan(71)},          {"{End}", scan(79)},         {"{Left}", scan(75)},
      {"{Right}", scan(77)},         {"{Up}", scan(72)},          {"{Down}", scan(80)},
      {"{F1}", scan(59)},            {"{F10}", scan(68)},         {"{Break}", InputEvent::of(T::Break)},
      {"{CtrlC}", key(3)},           {"{Close}", InputEvent::of(T::Close)},
      {"{lbrace}", key('{')},        {"{rbrace}", key('}')},      {"é", key(0x82)},
      {"}", key('}')},               {"ç", key(0x87)},            {"█", key(0xDB)},
  };
  for (const auto& c : cases) {
    const std::vector<InputEvent> events = eventsOf(c.token);
    ASSERT_EQ(events.size(), 1u) << c.token;
    EXPECT_EQ(events[0], c.event) << c.token;
  }
}

TEST(ScriptReader, LineEndsAreIgnoredAndShotsAndGroupsKeepTheirPlace) {
  // Two keys, a shot, a group and a last key make five items. The line ends add none, and the keys
  // inside {ahead} stay in their group instead of becoming items of their own.
  const ScriptReadResult result = readScript("ab\r\n{shot}{ahead}c{Enter}{/ahead}\nd");
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.items.size(), 5u);
  EXPECT_EQ(result.items[0].event, key('a'));
  EXPECT_EQ(result.items[1].event, key('b'));
  EXPECT_EQ(result.items[2].kind, ScriptItem::Kind::Shot);
  EXPECT_EQ(result.items[3].kind, ScriptItem::Kind::Ahead);
  EXPECT_EQ(result.items[3].group, (std::vector<InputEvent>{key('c'), key(13)}));
  EXPECT_EQ(result.items[4].event, key('d'));
  EXPECT_TRUE(readScript("").ok);
}

TEST(ScriptReader, BadScriptsAreRefusedWithTheirLine) {
  // {F0} and {F11} lie just outside the function keys that exist, and {enter} shows that case
  // matters. A token may not run over a line end, and the line reported is the one where its brace
  // opened.
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"ab\n{Foo}", "line 2: unknown token {Foo}"},
      {"{F11}", "line 1: unknown token {F11}"},
      {"{F0}", "line 1: unknown token {F0}"},
      {"{enter}", "line 1: unknown token {enter}"},
      {"a{Ent\ner}", "line 1: a '{' without its '}'"},
      {"{", "line 1: a '{' without its '}'"},
      {"{ahead}a", "line 1: {ahead} without {/ahead}"},
      {"{/ahead}", "line 1: {/ahead} without {ahead}"},
      {"{ahead}{ahead}", "line 1: {ahead} inside {ahead}"},
      {"{ahead}{shot}{/ahead}", "line 1: {shot} inside {ahead}"},
      {"\n\n€", "line 3: '€' is not in code page 860"},
      {"a\xC3(", "line 1: the script is not valid UTF-8"},
      // Not quoted back as an unknown token: the error would not be text.
      {"\n{\xC3(}", "line 2: the script is not valid UTF-8"},
      {"{F\xFF}", "line 1: the script is not valid UTF-8"},
      {"a\tb", "line 1: a control character"},
  };
  for (const auto& c : cases) {
    const ScriptReadResult result = readScript(c.script);
    EXPECT_FALSE(result.ok) << c.script;
    // Refusal is total: "ab\n{Foo}" has two good keys before the bad token, and they are not
    // handed over either.
    EXPECT_TRUE(result.items.empty()) << c.script;
    // Only the start is compared, so a message may go on after the part given here. An error
    // shorter than that part still fails.
    EXPECT_EQ(result.error.substr(0, std::string(c.error).size()), c.error) << c.script;
  }
}

}  // namespace
}  // namespace quindora
