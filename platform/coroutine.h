#pragma once
// The coroutine types the sequences use, from <coroutine> where the standard library has it, or
// from the older <experimental/coroutine> (libc++ before 14, as in the browser build's toolchain).
// The compiler's coroutine support is the same either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace td::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace td::coro
#else
#include <experimental/coroutine>
namespace td::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace td::coro
#endif
