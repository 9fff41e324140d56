// The key rules every device's translation shares.
#include "console/key.h"

#include <gtest/gtest.h>

namespace quindora {
namespace {

TEST(KeyRules, TypedCharactersAreKeysAndControlBytesAreRefused) {
  EXPECT_EQ(keys::typed(std::uint8_t{'a'}), keys::character('a'));
  EXPECT_EQ(keys::typed(std::uint8_t{' '}), keys::character(' '));
  EXPECT_EQ(keys::typed(std::uint8_t{0x87}), keys::character(0x87));  // c cedilla
  EXPECT_EQ(keys::typed(std::uint8_t{0xFF}), keys::character(0xFF));
  for (int byte : {0, 3, 8, 13, 27, 31, 127}) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(keys::typed(static_cast<std::uint8_t>(byte)), Key{});
  }
  EXPECT_EQ(keys::typed(std::nullopt), Key{});
}

TEST(KeyRules, CtrlWithALetterIsCharacterOneToTwentySix) {
  EXPECT_EQ(keys::ctrlLetter(U'a'), keys::character(1));
  EXPECT_EQ(keys::ctrlLetter(U'C'), keys::character(keys::kCtrlC));
  EXPECT_EQ(keys::ctrlLetter(U'z'), keys::character(26));
  EXPECT_EQ(keys::ctrlLetter(U'Z'), keys::character(26));
  for (char32_t other : {U'0', U'@', U'[', U'`', U'{', U'ç'}) EXPECT_EQ(keys::ctrlLetter(other), std::nullopt);

  for (char32_t code = 1; code <= 26; ++code) {
    EXPECT_EQ(keys::ctrlLetterCharacter(code), keys::ctrlLetter(U'a' + (code - 1)));
  }
  for (char32_t other : {0u, 27u, 32u, 97u}) EXPECT_EQ(keys::ctrlLetterCharacter(other), std::nullopt);
}

TEST(KeyRules, PageUpAndPageDownHaveThePcsScanCodes) {
  EXPECT_EQ(keys::kPageUp, 73);
  EXPECT_EQ(keys::kPageDown, 81);
}

}  // namespace
}  // namespace quindora
