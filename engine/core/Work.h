#pragma once
// Work started beside its caller: on a thread of its own where the build has threads; where it
// has none (the browser build without shared memory), it runs when its result is first asked
// for, since a thread that cannot start would leave the caller waiting for ever.

#include <future>
#include <type_traits>
#include <utility>

namespace gk {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

template <class F>
[[nodiscard]] std::future<std::invoke_result_t<std::decay_t<F>>> StartWork(F&& work) {
    return std::async(kHasThreads ? std::launch::async : std::launch::deferred,
                      std::forward<F>(work));
}

}  // namespace gk
