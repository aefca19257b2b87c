#pragma once
// Routines: long actions of a component written as C++20 coroutines.
//
//   Routine Torch::IE_Smoke() {
//       co_await WaitForSeconds(0.5f);   // scaled game time
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await WaitFor(other);         // until another routine ends or is stopped
//   }
//
// A Routine is a lazily started generator of waits: each step runs until the next co_await
// and hands its Wait to whoever steps it (MoveNext / Current). The scheduler honours the wait
// before the next step; a wrapper routine may step another and pass its waits on unchanged.
//
// The frame of a component's routine (a member of a component, or a function whose first
// parameter is one) comes from the pool of that component's scheduler; any other from the heap.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/RoutinePool.h"

namespace gk {

class Component;
class RoutineScheduler;

// The pool of the scheduler that runs owner's routines (null before owner is on an object).
[[nodiscard]] RoutinePool* RoutinePoolOf(const Component& owner);

// Refers to a started routine; can be asked whether it still runs after it ended or the
// scheduler freed it. Copyable, trivially cheap.
class RoutineHandle {
public:
    RoutineHandle() = default;
    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] bool IsNull() const { return scheduler == nullptr; }
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler* s, uint32_t i, uint32_t g)
        : scheduler(s), slot(i), generation(g) {}
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

enum class WaitKind : uint8_t { NextFrame, Seconds, EndOfFrame, Routine };

// What a routine hands out when it suspends.
struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    RoutineHandle routine;
};

[[nodiscard]] inline Wait NextFrame() {
    return {WaitKind::NextFrame, 0.0f, {}};
}
[[nodiscard]] inline Wait WaitForSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
[[nodiscard]] inline Wait EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0f, {}};
}
[[nodiscard]] inline Wait WaitFor(RoutineHandle routine) {
    return {WaitKind::Routine, 0.0f, routine};
}

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Wait current;
        std::exception_ptr error;

        // Chosen when the first parameter (a member's object) is a component; a lambda's
        // closure, still incomplete inside its own body, is none.
        template <class... Parameters>
        static void* operator new(std::size_t size, const Component& owner, Parameters&&...) {
            return RoutinePool::Allocate(RoutinePoolOf(owner), size);
        }
        static void* operator new(std::size_t size) { return RoutinePool::Allocate(nullptr, size); }
        static void operator delete(void* frame) noexcept { RoutinePool::Free(frame); }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        coro::suspend_always await_transform(Wait wait) noexcept {
            current = wait;
            return {};
        }
        coro::suspend_always await_transform(RoutineHandle routine) noexcept {
            current = WaitFor(routine);
            return {};
        }
        coro::suspend_always yield_value(Wait wait) noexcept {
            current = wait;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Coroutine = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            coroutine = std::exchange(other.coroutine, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Runs the next step. False once the routine has no further step. An exception escaping
    // the step is rethrown here (the routine is then finished).
    bool MoveNext() { return Step(coroutine); }
    // The wait handed out by the last step.
    [[nodiscard]] const Wait& Current() const { return coroutine.promise().current; }
    [[nodiscard]] bool IsDone() const { return !coroutine || coroutine.done(); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(coroutine); }
    void Reset() {
        if (coroutine) std::exchange(coroutine, {}).destroy();
    }

    // Steps a coroutine without touching the Routine object that owns it, which may move
    // while the step runs (a scheduler's storage growing).
    static bool Step(Coroutine coroutine) {
        if (!coroutine || coroutine.done()) return false;
        coroutine.resume();
        if (coroutine.promise().error) {
            std::exception_ptr error = std::exchange(coroutine.promise().error, {});
            std::rethrow_exception(error);
        }
        return !coroutine.done();
    }
    [[nodiscard]] Coroutine Get() const { return coroutine; }

private:
    explicit Routine(Coroutine c) : coroutine(c) {}
    Coroutine coroutine;
};

}  // namespace gk
