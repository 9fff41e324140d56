// Task<T>: a piece of the program that may wait. It starts when awaited,
// runs until it waits or ends, and gives its caller its value or its
// exception; a program's outermost task is driven by a ProgramRun
// (console/program_run.h). Destroying a task destroys the frames of
// everything under way inside it.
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

struct PromiseBase {
  // Where the task stands towards the one awaiting it.
  enum class Caller { None, Starting, Waiting, WentOn };
  Caller caller = Caller::None;
  co::coroutine_handle<> continuation;
  std::exception_ptr failure;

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
        promise.continuation.resume();
      }
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { failure = std::current_exception(); }
  void rethrowFailure() const {
    if (failure) std::rethrow_exception(failure);
  }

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

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : task_detail::PromiseBase {
    Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
    template <class U>
    void return_value(U&& value) {
      result.emplace(std::forward<U>(value));
    }
    std::optional<T> result;
  };

  Task() = default;
  Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Task() { reset(); }

  bool await_ready() const noexcept { return false; }
  bool await_suspend(co::coroutine_handle<> awaiting) { return promise_type::start(frame_, awaiting); }
  T await_resume() {
    frame_.promise().rethrowFailure();
    return std::move(*frame_.promise().result);
  }

  // For the driver of an outermost task.
  co::coroutine_handle<promise_type> handle() const { return frame_; }
  void reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }

 private:
  explicit Task(co::coroutine_handle<promise_type> frame) : frame_(frame) {}
  co::coroutine_handle<promise_type> frame_;
};

template <>
class [[nodiscard]] Task<void> {
 public:
  struct promise_type : task_detail::PromiseBase {
    Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
    void return_void() {}
  };

  Task() = default;
  Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  ~Task() { reset(); }

  bool await_ready() const noexcept { return false; }
  bool await_suspend(co::coroutine_handle<> awaiting) { return promise_type::start(frame_, awaiting); }
  void await_resume() { frame_.promise().rethrowFailure(); }

  co::coroutine_handle<promise_type> handle() const { return frame_; }
  void reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
  }

 private:
  explicit Task(co::coroutine_handle<promise_type> frame) : frame_(frame) {}
  co::coroutine_handle<promise_type> frame_;
};

}  // namespace quindora
