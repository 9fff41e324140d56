// messageText (po/messages.h), which reads the messages' placeholders
// itself, against the C library's snprintf.
#include "po/messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>

namespace quindora {
namespace {

// Each case once through messageText and once through snprintf.
#define EXPECT_AS_PRINTF(...)                                       \
  do {                                                              \
    char expected[512];                                             \
    std::snprintf(expected, sizeof expected, __VA_ARGS__);          \
    EXPECT_EQ(messageText(__VA_ARGS__), expected) << #__VA_ARGS__;  \
  } while (false)

TEST(MessageText, FillsThePlaceholdersAsPrintfDoes) {
  EXPECT_AS_PRINTF("no placeholder at all");
  EXPECT_AS_PRINTF("%s", "");
  EXPECT_AS_PRINTF("%s; using the window", "no display");
  EXPECT_AS_PRINTF("\"%s\" holds a comma", "a,b");
  EXPECT_AS_PRINTF("%s: the course is sound (main frames: %d)", "curso ação.curso", 54);
  EXPECT_AS_PRINTF("line %d, column %d: %s", -7, 0, "x");
  EXPECT_AS_PRINTF("%d %d", INT_MIN, INT_MAX);
  EXPECT_AS_PRINTF("problems not shown here: %zu; %zu", std::size_t{0}, SIZE_MAX);
  EXPECT_AS_PRINTF("100%% of %d%%", 12);
  EXPECT_AS_PRINTF("%s%s%d%zu", "a", "b", 3, std::size_t{4});
}

}  // namespace
}  // namespace quindora
