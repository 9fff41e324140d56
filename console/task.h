// Task<T>: a piece of the program that may wait. It starts when awaited,
// runs until it waits or ends, and gives its caller its value; a program's
// outermost task is driven by a ProgramDriver (console/program_driver.h).
// Destroying a task destroys the frames of everything under way inside it:
// that is how a program halted in a wait that never ends goes. Nothing in
// the program throws (the browser build has no exceptions): one that
// escapes a task all the same, from the library, terminates.
//
// A task that ends without having waited lets its caller go straight on;
// one that waited resumes its caller when it ends. (No symmetric transfer:
// WebAssembly without tail calls cannot do it. The stack this takes is one
// frame a task under way, given back at the program's next wait.)
#pragma once

#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "console/coroutine.h"

namespace quindora {

// How many task frames are alive: the test of restarts counts them.
inline std::size_t liveTaskFrames = 0;

namespace task_detail {

// Task frames are taken from lists of frames given back, one list for each
// size in steps of 64 bytes up to 1 KiB: a key read starts a few tasks, and
// the fuzz targets read thousands of lines a second. The lists only grow to
// the most frames ever alive at once. (One thread runs the program.)
inline constexpr std::size_t kFrameGrain = 64;
inline constexpr std::size_t kFrameClasses = 16;
struct FreeFrame {
  FreeFrame* next;
};
inline FreeFrame* freeFrames[kFrameClasses] = {};

inline void* takeFrame(std::size_t size) {
  const std::size_t grains = (size + kFrameGrain - 1) / kFrameGrain;
  if (grains >= kFrameClasses) return ::operator new(size);
  if (FreeFrame* frame = freeFrames[grains]) {
    freeFrames[grains] = frame->next;
    return frame;
  }
  return ::operator new(grains * kFrameGrain);
}

inline void giveFrame(void* frame, std::size_t size) noexcept {
  const std::size_t grains = (size + kFrameGrain - 1) / kFrameGrain;
  if (grains >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  freeFrames[grains] = new (frame) FreeFrame{freeFrames[grains]};
}

// Gives the frames kept for reuse back at the program's exit, so that no
// memory checker takes them for lost.
struct FreeFramesAtExit {
  ~FreeFramesAtExit() {
    for (FreeFrame*& list : freeFrames) {
      while (FreeFrame* frame = list) {
        list = frame->next;
        ::operator delete(frame);
      }
    }
  }
};
inline FreeFramesAtExit freeFramesAtExit;

// Resumes `caller` from a task's end. Not inlined: a resume right before
// a coroutine suspends would be made a tail call, which WebAssembly
// without its tail-call feature cannot make.
[[gnu::noinline]] inline void resumeCaller(co::coroutine_handle<> caller) { caller.resume(); }

struct PromiseBase {
  // Where the task stands towards the one awaiting it.
  enum class Caller { None, Starting, Waiting, WentOn };
  Caller caller = Caller::None;
  co::coroutine_handle<> continuation;

  static void* operator new(std::size_t size) {
    void* frame = takeFrame(size);
    ++liveTaskFrames;
    return frame;
  }
  static void operator delete(void* frame, std::size_t size) noexcept {
    --liveTaskFrames;
    giveFrame(frame, size);
  }

  co::suspend_always initial_suspend() noexcept { return {}; }
  // At its end a task stays suspended until its owner destroys it, and
  // resumes the one awaiting it if that one had to wait.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    void await_suspend(co::coroutine_handle<Promise> done) noexcept {
      PromiseBase& promise = done.promise();
      if (promise.caller == Caller::Starting) {
        promise.caller = Caller::WentOn;  // ended while being started
      } else if (promise.caller == Caller::Waiting) {
        resumeCaller(promise.continuation);
      }
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { std::terminate(); }

  // Starts the task for `awaiting`: false when it has already ended, so
  // that `awaiting` goes straight on.
  template <class Promise>
  static bool start(co::coroutine_handle<Promise> task, co::coroutine_handle<> awaiting) {
    PromiseBase& promise = task.promise();
    promise.continuation = awaiting;
    promise.caller = Caller::Starting;
    task.resume();
    if (promise.caller == Caller::WentOn) return false;
    promise.caller = Caller::Waiting;
    return true;
  }
};

}  // namespace task_detail

template <class T>
class Task;

namespace task_detail {

template <class T>
struct Promise : PromiseBase {
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    result.emplace(std::forward<U>(value));
  }
  std::optional<T> result;
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};

// What every task is: the owner of its frame, and awaitable once.
template <class P>
class Owner {
 public:
  Owner() = default;
  explicit Owner(co::coroutine_handle<P> frame) : frame_(frame) {}
  Owner(Owner&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Owner& operator=(Owner&& other) noexcept {
    if (this != &other) {
      reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Owner() { reset(); }

  bool await_ready() const noexcept { return false; }
  // Not inlined either: clang 14, without exceptions, inlines it into the
  // awaiting coroutine and then loses the paths that follow a loop with a
  // task awaited in it (a line edit's end, after its beep).
  [[gnu::noinline]] bool await_suspend(co::coroutine_handle<> awaiting) { return P::start(frame_, awaiting); }

  // For the driver of an outermost task.
  co::coroutine_handle<P> handle() const { return frame_; }
  void reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }

 protected:
  co::coroutine_handle<P> frame_;
};

}  // namespace task_detail

template <class T = void>
class [[nodiscard]] Task : public task_detail::Owner<task_detail::Promise<T>> {
 public:
  using promise_type = task_detail::Promise<T>;
  using task_detail::Owner<promise_type>::Owner;

  T await_resume() {
    if constexpr (!std::is_void_v<T>) return std::move(*this->frame_.promise().result);
  }
};

template <class T>
Task<T> task_detail::Promise<T>::get_return_object() {
  return Task<T>(co::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> task_detail::Promise<void>::get_return_object() {
  return Task<void>(co::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace quindora
