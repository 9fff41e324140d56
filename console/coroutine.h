// The C++20 coroutine library under one name, `quindora::co`: <coroutine>
// where the standard library has it (GCC, clang with libstdc++), else the
// <experimental/coroutine> of older libc++ (the browser build's), whose
// deprecation warning it quiets for the files that include it.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace quindora::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace quindora::co
#else
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace quindora::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace quindora::co
#endif
