/*
 * Runs posted tasks on a shared pool of threads fed from one queue. A task may be reached both by
 * a worker and by a caller that needs it; its state, guarded by its own mutex, lets just one of
 * them run it while the others wait for Done.
 */
#include "engine/core/Work.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace gk::workers {
namespace {

// The cores this process may run on: all but one (the frame loop's) get a worker.
int WorkerCount() {
    if constexpr (!kHasThreads) return 0;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    // The affinity mask can be narrower than the machine: 4 allowed cores of 16 give 3 workers. At
    // least one is made, even if the core count is reported as 0.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::max(1, cores - 1);
}

class Workers {
public:
    Workers() {
        const int count = WorkerCount();
        for (int i = 0; i < count; ++i) threads.emplace_back([this] { Serve(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    }
    [[nodiscard]] size_t Count() const { return threads.size(); }
    void Post(std::shared_ptr<Task> task) {
        // With no workers the task waits for whoever needs it first.
        if (threads.empty()) return;
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(task));
        }
        wake.notify_one();
    }

private:
    void Serve() {
        while (true) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) return;
                task = std::move(queue.front());
                queue.pop_front();
            }
            // Run with the queue unlocked, so others can post and take tasks meanwhile.
            task->RunIfQueued();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Task>> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};

Workers& TheWorkers() {
    // The threads start on first use.
    static Workers workers;
    return workers;
}

bool HasWorkers() {
    return TheWorkers().Count() > 0;
}

}  // namespace

// Runs the task on the calling thread if nobody has claimed it yet, otherwise waits for whoever
// did.
void Task::RunOrWait() {
    RunIfQueued();
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return state == State::Done; });
}

void Task::WaitForWorker() {
    if (!HasWorkers()) return RunOrWait();
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return state == State::Done; });
}

void Task::RunIfQueued() {
    {
        std::lock_guard lock(mutex);
        if (state != State::Queued) return;
        // Moving to Running under the lock is the claim: a second caller finds the state changed
        // and returns.
        state = State::Running;
    }
    Do();
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so a waiter can't check the state, miss the change and then sleep
        // through the notification.
        state = State::Done;
    }
    done.notify_all();
}

bool Task::IsDone() const {
    std::lock_guard lock(mutex);
    return state == State::Done;
}

void Post(std::shared_ptr<Task> task) {
    TheWorkers().Post(std::move(task));
}

}  // namespace gk::workers
