// Code page 860 against Unicode, both ways, and the UTF-8 helpers.
#include "console/codepage/codepage860.h"

#include <gtest/gtest.h>

namespace quindora {
namespace {

TEST(CodePage860, EveryByteRoundTripsThroughUnicode) {
  // Zero is left out; every other byte must map to its own character, or two bytes would come back
  // as one.
  for (int b = 1; b <= 255; ++b) {
    const auto back = unicodeToCp860(cp860ToUnicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b) << b;
  }
}

TEST(CodePage860, ThePortugueseLettersSitWhereTheCourseExpectsThem) {
  const struct {
    const char* utf8;
    std::uint8_t byte;
  } cases[] = {{"á", 0xA0}, {"à", 0x85}, {"â", 0x83}, {"ã", 0x84}, {"é", 0x82}, {"ê", 0x88}, {"í", 0xA1},
               {"ó", 0xA2}, {"ô", 0x93}, {"õ", 0x94}, {"ú", 0xA3}, {"ü", 0x81}, {"ç", 0x87}, {"Ç", 0x80},
               {"Ã", 0x8E}, {"Õ", 0x99}, {"É", 0x90}, {"Ó", 0x9F}, {"█", 0xDB}, {"╔", 0xC9}};
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp860(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
}

TEST(CodePage860, CharactersItLacksAreNotMapped) {
  // Bytes 9 and 10 round-trip above, yet tab and newline are refused here, so those bytes stand
  // for other characters.
  for (char32_t c : {U'€', U'ø', U'\u2014', U'😀', U'\t', U'\n'}) EXPECT_FALSE(unicodeToCp860(c).has_value());
  EXPECT_EQ(utf8ToCp860("a€b"), "a?b");
}

TEST(CodePage860, MalformedUtf8IsRefusedOneByteAtATime) {
  // In order: a lead byte alone, one followed by a non-continuation, a cut three-byte form, an
  // overlong slash, a surrogate, and a byte UTF-8 never uses.
  const std::string bad[] = {"\xC3", "\xC3\x28", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF"};
  for (const std::string& text : bad) {
    std::size_t pos = 0;
    EXPECT_FALSE(decodeUtf8(text, pos).has_value());
    // One byte is passed even when more were examined, so "\xC3\x28" still yields its "(" next.
    EXPECT_EQ(pos, 1u);
  }
  EXPECT_EQ(cp860ToUtf8(utf8ToCp860("ação")), "ação");
}

}  // namespace
}  // namespace quindora
