// Work started beside the caller: its result, done exactly once whoever asks and however often, by
// the asker when no worker has begun it, and its failure handed to whoever asks.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Work.h"

namespace gk {
namespace {

TEST(WorkTest, GetHandsOverTheResultOfWorkDoneOnce) {
    std::atomic<int> runs{0};
    const auto square = StartWork([&runs] {
        ++runs;
        return 12 * 12;
    });
    if constexpr (!kHasThreads) {
        EXPECT_EQ(runs.load(), 0) << "without threads nothing runs before it is asked for";
    }
    EXPECT_EQ(square.Get(), 144);
    EXPECT_EQ(square.Get(), 144);
    EXPECT_TRUE(square.IsDone());
    EXPECT_EQ(runs.load(), 1);
}

TEST(WorkTest, ManyPiecesAskedForFromManyThreadsAreEachDoneOnce) {
    if constexpr (!kHasThreads) GTEST_SKIP() << "this build has no threads to ask from";
    constexpr int kPieces = 64;
    std::vector<std::atomic<int>> runs(kPieces);
    std::vector<Work<int>> pieces;
    for (int i = 0; i < kPieces; ++i) {
        pieces.push_back(StartWork([&runs, i] {
            ++runs[i];
            return i * 3;
        }));
    }
    std::vector<std::thread> askers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        askers.emplace_back([&] {
            for (int i = kPieces - 1; i >= 0; --i) wrong += pieces[i].Get() != i * 3;
        });
    }
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < kPieces; ++i) EXPECT_EQ(runs[i].load(), 1) << "piece " << i;
}

TEST(WorkTest, WorkNoWorkerHasBegunIsDoneByWhoeverAsks) {
    // Every worker held up: the piece behind them can only be done by the asker.
    std::atomic<bool> release{false};
    std::vector<Work<int>> blockers;
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < workers; ++i) {
        blockers.push_back(StartWork([&release] {
            while (!release) std::this_thread::yield();
            return 0;
        }));
    }
    std::thread::id doneOn;
    const auto behind = StartWork([&doneOn] {
        doneOn = std::this_thread::get_id();
        return 7;
    });
    EXPECT_EQ(behind.Get(), 7);
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    release = true;
    for (const auto& blocker : blockers) EXPECT_EQ(blocker.Get(), 0);
}

TEST(WorkTest, AFailureReachesWhoeverAsks) {
    const auto failing = StartWork([]() -> int { throw std::runtime_error("no rock"); });
    EXPECT_THROW((void)failing.Get(), std::runtime_error);
    EXPECT_THROW((void)failing.Get(), std::runtime_error) << "and again on a second ask";
}

}  // namespace
}  // namespace gk
