#pragma once
// The coroutine library types under one name: the standard's <coroutine>, or its experimental
// forerunner where the standard library has only that (libc++ before 14, the browser build's).

#if __has_include(<coroutine>)
#include <coroutine>
namespace gk::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace gk::coro
#else
#include <experimental/coroutine>
namespace gk::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace gk::coro
#endif
