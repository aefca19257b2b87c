#pragma once
// Work started beside the frame loop: pure functions of their inputs (content made by code from
// seeds: sounds, textures) handed to a few worker threads, begun in the order they were started.
//
//   Work<Texture> rock = StartWork([] { return MakeRock(7); });
//   ...                        // the scene is built meanwhile
//   const Texture& made = rock.Get();
//
// Whoever asks for a result whose work no worker has begun does that work at once on its own
// thread, so a wait is never longer than the work itself. A build without threads (the browser's
// without shared memory, see kHasThreads) has no workers at all: every piece of work then runs
// when its result is first asked for, since a thread that cannot start would leave the asker
// waiting for ever. The work must touch nothing shared: it may run on any thread.

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace gk {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

namespace workers {

// One piece of work and whether it has begun; shared by the queue and the result's holders.
class Task {
public:
    virtual ~Task() = default;
    // Runs the work unless someone else has begun it; then waits until it is done.
    void RunOrWait();
    // Runs the work unless someone else has begun it (a worker does not wait for another).
    void RunIfQueued();
    // Waits until a worker has done it; with no workers, runs it now.
    void WaitForWorker();
    [[nodiscard]] bool IsDone() const;

protected:
    virtual void Do() noexcept = 0;

private:
    enum class State { Queued, Running, Done };
    mutable std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
};

// Queues the task for the workers (where there are any).
void Post(std::shared_ptr<Task> task);

}  // namespace workers

// The result of work started with StartWork; copies share it.
template <class T>
class Work {
public:
    Work() = default;

    // The result: waited for, or made now. An exception the work threw is thrown here.
    [[nodiscard]] decltype(auto) Get() const {
        Wait();
        if (job->error) std::rethrow_exception(job->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*job->result);
    }
    // Until the work is done (doing it now if no worker has begun it).
    void Wait() const { job->RunOrWait(); }
    // Until a worker has done it, so that it never runs on this thread; where there are no
    // workers (no threads), it is done now.
    void WaitForWorker() const { job->WaitForWorker(); }
    [[nodiscard]] bool IsDone() const { return job && job->IsDone(); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(job); }

private:
    template <class F>
    friend Work<std::invoke_result_t<std::decay_t<F>>> StartWork(F&& work);

    struct Nothing {};
    using Held = std::conditional_t<std::is_void_v<T>, Nothing, T>;
    struct Result : workers::Task {
        std::optional<Held> result;
        std::exception_ptr error;
    };
    template <class F>
    struct Job final : Result {
        explicit Job(F made) : work(std::move(made)) {}
        void Do() noexcept override {
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                    this->result.emplace();
                } else {
                    this->result.emplace(work());
                }
            } catch (...) {
                this->error = std::current_exception();
            }
        }
        F work;
    };
    explicit Work(std::shared_ptr<Result> made) : job(std::move(made)) {}
    std::shared_ptr<Result> job;
};

template <class F>
[[nodiscard]] Work<std::invoke_result_t<std::decay_t<F>>> StartWork(F&& work) {
    using T = std::invoke_result_t<std::decay_t<F>>;
    using Job = typename Work<T>::template Job<std::decay_t<F>>;
    auto job = std::make_shared<Job>(std::forward<F>(work));
    workers::Post(job);
    return Work<T>(std::move(job));
}

}  // namespace gk
