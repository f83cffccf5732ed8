#pragma once
// The coroutine library by its standard names. Some standard libraries still ship it
// only under std::experimental (the WebAssembly toolchain's); there the names are
// brought into std so the frame tasks read the same everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
