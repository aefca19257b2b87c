#pragma once
// Work done aside from the frame loop: pure functions of their inputs (content made by code from
// seeds: sounds, textures) handed to a few worker threads, started in the order given.
//
//   Aside<Texture> rock = Aside<Texture>::Run([] { return MakeRock(7); });
//   ...                        // the scene is built meanwhile
//   const Texture& made = rock.Get();
//
// Whoever asks for a result whose work has not begun yet does that work at once on its own
// thread, so a wait is never longer than the work itself. A build without threads (the browser's,
// see kAsideWorkers) has no workers at all: every piece of work is then deferred until its result
// is first asked for. The work must touch nothing shared: it may run on any thread.

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace gk {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kAsideWorkers = false;
#else
inline constexpr bool kAsideWorkers = true;
#endif

namespace aside {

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

}  // namespace aside

template <class T>
class Aside {
public:
    Aside() = default;

    template <class Work>
    [[nodiscard]] static Aside Run(Work work) {
        auto job = std::make_shared<Job<Work>>(std::move(work));
        aside::Post(job);
        return Aside(std::move(job));
    }

    // The result: waited for, or made now. An exception the work threw is thrown here.
    [[nodiscard]] const T& Get() const {
        job->RunOrWait();
        if (job->error) std::rethrow_exception(job->error);
        return *job->result;
    }
    [[nodiscard]] bool IsDone() const { return job && job->IsDone(); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(job); }

private:
    struct Result : aside::Task {
        std::optional<T> result;
        std::exception_ptr error;
    };
    template <class Work>
    struct Job final : Result {
        explicit Job(Work made) : work(std::move(made)) {}
        void Do() noexcept override {
            try {
                this->result.emplace(work());
            } catch (...) {
                this->error = std::current_exception();
            }
        }
        Work work;
    };
    explicit Aside(std::shared_ptr<Result> made) : job(std::move(made)) {}
    std::shared_ptr<Result> job;
};

}  // namespace gk
