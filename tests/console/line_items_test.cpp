// What string and number reads make of an edited line.
#include "console/line_items.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <string>

#include "tests/support/locale_for_test.h"
#include "tests/support/needs.h"

namespace quindora {
namespace {

// A quote matters only as the first character after leading spaces: it keeps spaces and commas up
// to the closing quote or the line's end, and only spaces may follow the closing one. Unquoted
// text loses its outer spaces, and a comma refuses the line. The quote in in"side is ordinary
// text.
TEST(LineItem, TakesTheItemOrAsksAgain) {
  const struct {
    const char* line;
    ItemStatus status;
    const char* item;
  } cases[] = {
      {"reflexos", ItemStatus::Accepted, "reflexos"},
      {"   Reflexos   ", ItemStatus::Accepted, "Reflexos"},
      {"nao e", ItemStatus::Accepted, "nao e"},
      {"", ItemStatus::Accepted, ""},
      {"     ", ItemStatus::Accepted, ""},
      {"\"  quoted, kept  \"", ItemStatus::Accepted, "  quoted, kept  "},
      {"  \"open to the end ", ItemStatus::Accepted, "open to the end "},
      {"\"closed\"   ", ItemStatus::Accepted, "closed"},
      {"\"\"", ItemStatus::Accepted, ""},
      {"a,b", ItemStatus::RedoFromStart, ""},
      {"a,", ItemStatus::RedoFromStart, ""},
      {",", ItemStatus::RedoFromStart, ""},
      {"\"closed\" more", ItemStatus::RedoFromStart, ""},
      {"\"closed\",", ItemStatus::RedoFromStart, ""},
      {"in\"side", ItemStatus::Accepted, "in\"side"},
  };
  for (const auto& c : cases) {
    const LineItem item = parseLineItem(c.line);
    EXPECT_EQ(item.status, c.status) << c.line;
    // The empty item in refused rows is only a filler, so it is not compared.
    if (c.status == ItemStatus::Accepted) {
      EXPECT_EQ(item.text, c.item) << c.line;
    }
  }
}

// Shared by two tests, so the same table is read under the default locale and under one with a
// decimal comma.
void expectNumberReads() {
  // Spaces are ignored even inside a number: "- 3 . 2" is -3.2. D marks an exponent as E does, an
  // exponent without digits counts as 0, and a blank line or a lone sign reads 0. Size is judged
  // on digits and exponent together: 200 zeros after the point and then 1e+210 is 10^-201 times
  // 10^210, or 1e9, while 1e+600 there gives 10^399 and overflows.
  const struct {
    std::string line;
    ItemStatus status;
    float value;
  } cases[] = {
      {"7", ItemStatus::Accepted, 7.0f},
      {"  54  ", ItemStatus::Accepted, 54.0f},
      {"7.9", ItemStatus::Accepted, 7.9f},
      {"-5", ItemStatus::Accepted, -5.0f},
      {"+12", ItemStatus::Accepted, 12.0f},
      {".5", ItemStatus::Accepted, 0.5f},
      {"5.", ItemStatus::Accepted, 5.0f},
      {"1 2", ItemStatus::Accepted, 12.0f},
      {"- 3 . 2", ItemStatus::Accepted, -3.2f},
      {"1E1", ItemStatus::Accepted, 10.0f},
      {"25e-1", ItemStatus::Accepted, 2.5f},
      {"1D2", ItemStatus::Accepted, 100.0f},
      {"1E", ItemStatus::Accepted, 1.0f},
      {"", ItemStatus::Accepted, 0.0f},
      {"    ", ItemStatus::Accepted, 0.0f},
      {"-", ItemStatus::Accepted, 0.0f},
      {"1e-99999", ItemStatus::Accepted, 0.0f},
      {"abc", ItemStatus::RedoFromStart, 0.0f},
      {"12abc", ItemStatus::RedoFromStart, 0.0f},
      {"5,3", ItemStatus::RedoFromStart, 0.0f},
      {"1.2.3", ItemStatus::RedoFromStart, 0.0f},
      {"+-5", ItemStatus::RedoFromStart, 0.0f},
      {"\"7\"", ItemStatus::RedoFromStart, 0.0f},
      {"1e39", ItemStatus::Overflow, 0.0f},
      {"-1e39", ItemStatus::Overflow, 0.0f},
      {"1e99999", ItemStatus::Overflow, 0.0f},
      {"3.4e38", ItemStatus::Accepted, 3.4e38f},
      // Where a reading by the user's locale, or std::from_chars alone,
      // would differ: a point is the decimal mark, '+' is taken, a number
      // too small for a double reads 0 and only one too large overflows.
      {"5.4E1", ItemStatus::Accepted, 54.0f},
      {".5E2", ItemStatus::Accepted, 50.0f},
      {"+5", ItemStatus::Accepted, 5.0f},
      {"+ 5 e + 1", ItemStatus::Accepted, 50.0f},
      {"1e-400", ItemStatus::Accepted, 0.0f},
      {"-1e-400", ItemStatus::Accepted, 0.0f},
      {"1.5e39", ItemStatus::Overflow, 0.0f},
      {"1e400", ItemStatus::Overflow, 0.0f},
      {"0." + std::string(200, '0') + "1e-200", ItemStatus::Accepted, 0.0f},
      {"0." + std::string(200, '0') + "1e+600", ItemStatus::Overflow, 0.0f},
      {"0." + std::string(200, '0') + "1e+210", ItemStatus::Accepted, 1e9f},
      {"1" + std::string(200, '0') + "e-400", ItemStatus::Accepted, 0.0f},
  };
  for (const auto& c : cases) {
    const NumberItem item = parseNumberItem(c.line);
    EXPECT_EQ(item.status, c.status) << c.line;
    // Overflow and refused rows hold 0 as a filler; callers get a meaningful value only with
    // Accepted.
    if (c.status == ItemStatus::Accepted) {
      EXPECT_FLOAT_EQ(item.value, c.value) << c.line;
    }
  }
}

TEST(NumberItem, ReadsSignDigitsPointAndExponent) { expectNumberReads(); }

// A learner's desktop in Brazilian Portuguese writes numbers with a decimal
// comma; the number read must not follow it.
TEST(NumberItem, ReadsTheSameUnderACommaLocale) {
  // Must stay in scope until the reads below are done, as they are meant to run under this locale.
  const test::LocaleForTest locale(LC_ALL, "pt_BR.UTF-8");
  QUINDORA_NEEDS(locale.active(), "the pt_BR.UTF-8 locale", "locales");
  // Shows that the C library really expects a comma now. A read through strtod would stop at the
  // point and make 7.9 into 7, which the table would catch.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  expectNumberReads();
}

TEST(NumberItem, AWholeLineOfDigitsOverflowsInsteadOfMisbehaving) {
  // 255 characters is the longest line the editor accepts. The value, near 1e255, fits a double
  // but is far above a float's limit of about 3.4e38.
  EXPECT_EQ(parseNumberItem(std::string(255, '9')).status, ItemStatus::Overflow);
  // The opposite end: 1e-251 is too small for a float, and is accepted rather than reported.
  EXPECT_EQ(parseNumberItem("0." + std::string(250, '0') + "1").status, ItemStatus::Accepted);
}

}  // namespace
}  // namespace quindora
