// The input a backend has taken from its device and not yet given, oldest
// first: a vector read from its front, emptied once read to its end and
// cut down when most of it is read (std::deque's code would be 1.7 KB of
// the browser edition's wasm).
#pragma once

#include <cstddef>
#include <vector>

#include "console/backend.h"

namespace quindora {

class InputQueue {
 public:
  bool empty() const { return next_ == events_.size(); }
  // The newest; only when not empty.
  const InputEvent& back() const { return events_.back(); }
  void push(const InputEvent& event) { events_.push_back(event); }
  // The oldest, taken out; only when not empty.
  InputEvent pop() {
    const InputEvent event = events_[next_++];
    if (next_ == events_.size()) {
      events_.clear();
      next_ = 0;
    } else if (next_ >= kCutAt && next_ * 2 >= events_.size()) {
      events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
      next_ = 0;
    }
    return event;
  }

 private:
  static constexpr std::size_t kCutAt = 64;
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;  // the oldest not yet given
};

}  // namespace quindora
