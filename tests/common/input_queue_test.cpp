// The backends' input queue: oldest first, however pushes and pops
// interleave, across its emptying and its cutting down.
#include "backends/common/input_queue.h"

#include <gtest/gtest.h>

#include <deque>

namespace quindora {
namespace {

InputEvent numbered(int n) {
  InputEvent event = InputEvent::of(InputEvent::Type::Key);
  event.madeAt = n;
  return event;
}

TEST(InputQueue, GivesTheOldestFirstAsADequeWould) {
  // Pushes and pops a round: each round's pushes, then its pops.
  const struct {
    int pushes;
    int pops;
  } rounds[] = {{1, 1}, {3, 2}, {0, 1}, {100, 40}, {1, 30}, {5, 36}, {200, 150}, {0, 50}, {2, 1}};
  InputQueue queue;
  std::deque<InputEvent> expected;
  int made = 0;
  for (const auto& round : rounds) {
    for (int i = 0; i < round.pushes; ++i) {
      queue.push(numbered(made));
      expected.push_back(numbered(made++));
      EXPECT_EQ(queue.back(), expected.back());
    }
    for (int i = 0; i < round.pops; ++i) {
      ASSERT_FALSE(queue.empty());
      EXPECT_EQ(queue.pop(), expected.front()) << made;
      expected.pop_front();
    }
    EXPECT_EQ(queue.empty(), expected.empty()) << made;
  }
  EXPECT_FALSE(queue.empty());
  EXPECT_EQ(queue.pop(), expected.front());
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace quindora
