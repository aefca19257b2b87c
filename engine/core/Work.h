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
    [[nodiscard]] const T& Get() const {
        job->RunOrWait();
        if (job->error) std::rethrow_exception(job->error);
        return *job->result;
    }
    [[nodiscard]] bool IsDone() const { return job && job->IsDone(); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(job); }

private:
    template <class F>
    friend Work<std::invoke_result_t<std::decay_t<F>>> StartWork(F&& work);

    struct Result : workers::Task {
        std::optional<T> result;
        std::exception_ptr error;
    };
    template <class F>
    struct Job final : Result {
        explicit Job(F made) : work(std::move(made)) {}
        void Do() noexcept override {
            try {
                this->result.emplace(work());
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
