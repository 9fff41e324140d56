// Task<T>: a piece of the program that may wait. It starts when awaited,
// runs in its caller's stead until it waits or ends, and gives its caller
// its value or its exception; a program's outermost task is driven by a
// ProgramRun (console/program_run.h). Destroying a task destroys the frames
// of everything under way inside it.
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

struct PromiseBase {
  co::coroutine_handle<> continuation;
  std::exception_ptr failure;

  static void* operator new(std::size_t size) {
    void* frame = ::operator new(size);
    ++liveTaskFrames;
    return frame;
  }
  static void operator delete(void* frame) noexcept {
    --liveTaskFrames;
    ::operator delete(frame);
  }

  co::suspend_always initial_suspend() noexcept { return {}; }
  // At its end a task goes straight on with the one that awaited it.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    co::coroutine_handle<> await_suspend(co::coroutine_handle<Promise> done) noexcept {
      co::coroutine_handle<> next = done.promise().continuation;
      return next ? next : co::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { failure = std::current_exception(); }
  void rethrowFailure() const {
    if (failure) std::rethrow_exception(failure);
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
  co::coroutine_handle<> await_suspend(co::coroutine_handle<> awaiting) noexcept {
    frame_.promise().continuation = awaiting;
    return frame_;
  }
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
  co::coroutine_handle<> await_suspend(co::coroutine_handle<> awaiting) noexcept {
    frame_.promise().continuation = awaiting;
    return frame_;
  }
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
