// The key rules every device's translation shares.
#include "console/key.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_buffer.h"
#include "tests/support/scripted_console.h"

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

// The buffer is a ring: keys come out in the order they went in, across
// its end, and it holds kLimit of them.
TEST(KeyBuffer, KeysComeOutInTheirOrderAroundTheRing) {
  KeyBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  int in = 0, out = 0;
  const auto keyOf = [](int n) { return Key{static_cast<std::uint8_t>(n % 251), static_cast<std::uint8_t>(n / 251 % 256)}; };
  for (int round = 0; round < 5; ++round) {
    while (!buffer.full()) buffer.push(keyOf(in++));
    EXPECT_EQ(buffer.size(), KeyBuffer::kLimit);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(buffer.pop(), keyOf(out++)) << round;
  }
  while (!buffer.empty()) ASSERT_EQ(buffer.pop(), keyOf(out++));
  EXPECT_EQ(in, out);
  buffer.push(keyOf(1));
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.size(), 0u);
}

// Typed ahead past the buffer's room, the keys past it are lost.
TEST(KeyBuffer, AFloodOfKeysKeepsTheFirstThatFit) {
  std::string typed;
  for (int i = 0; i < 5000; ++i) typed += static_cast<char>('a' + i % 26);
  test::ScriptedConsole rig("{ahead}" + typed + "{/ahead}");
  std::string read;
  rig.run([&](Console& console) -> Task<void> {
    read = co_await console.waitKey();  // the wait takes in the keys typed
    for (std::string key = console.pollKey(); !key.empty(); key = console.pollKey()) read += key;
  });
  EXPECT_EQ(read, typed.substr(0, KeyBuffer::kLimit));
}

}  // namespace
}  // namespace quindora
