// The keyboard buffer: keys typed and not yet read, oldest first, in a ring
// of fixed room, so that typing allocates nothing.
#pragma once

#include <array>
#include <cstddef>

#include "console/key.h"

namespace quindora {

class KeyBuffer {
 public:
  // More keys than anyone types ahead; past it keys are lost as on a full
  // keyboard buffer, so that a flood cannot grow memory without bound.
  static constexpr std::size_t kLimit = 4096;

  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == kLimit; }
  std::size_t size() const { return count_; }
  // Only when not full.
  void push(Key key) {
    keys_[(first_ + count_) % kLimit] = key;
    ++count_;
  }
  // Only when not empty: the oldest key, taken.
  Key pop() {
    const Key key = keys_[first_];
    first_ = (first_ + 1) % kLimit;
    --count_;
    return key;
  }
  void clear() { first_ = count_ = 0; }

 private:
  std::array<Key, kLimit> keys_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace quindora
