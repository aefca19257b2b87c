// Work done aside: its result, done exactly once whoever asks and however often, by the asker
// when no worker has begun it, and its failure handed to whoever asks.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Aside.h"

namespace gk {
namespace {

TEST(AsideTest, GetHandsOverTheResultOfWorkDoneOnce) {
    std::atomic<int> runs{0};
    const auto square = Aside<int>::Run([&runs] {
        ++runs;
        return 12 * 12;
    });
    EXPECT_EQ(square.Get(), 144);
    EXPECT_EQ(square.Get(), 144);
    EXPECT_TRUE(square.IsDone());
    EXPECT_EQ(runs.load(), 1);
}

TEST(AsideTest, ManyPiecesAskedForFromManyThreadsAreEachDoneOnce) {
    constexpr int kPieces = 64;
    std::vector<std::atomic<int>> runs(kPieces);
    std::vector<Aside<int>> pieces;
    for (int i = 0; i < kPieces; ++i) {
        pieces.push_back(Aside<int>::Run([&runs, i] {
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

TEST(AsideTest, WorkNoWorkerHasBegunIsDoneByWhoeverAsks) {
    // Every worker held up: the piece behind them can only be done by the asker.
    std::atomic<bool> release{false};
    std::vector<Aside<int>> blockers;
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < workers; ++i) {
        blockers.push_back(Aside<int>::Run([&release] {
            while (!release) std::this_thread::yield();
            return 0;
        }));
    }
    std::thread::id doneOn;
    const auto behind = Aside<int>::Run([&doneOn] {
        doneOn = std::this_thread::get_id();
        return 7;
    });
    EXPECT_EQ(behind.Get(), 7);
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    release = true;
    for (const auto& blocker : blockers) EXPECT_EQ(blocker.Get(), 0);
}

TEST(AsideTest, AFailureReachesWhoeverAsks) {
    const auto failing = Aside<int>::Run([]() -> int { throw std::runtime_error("no rock"); });
    EXPECT_THROW((void)failing.Get(), std::runtime_error);
    EXPECT_THROW((void)failing.Get(), std::runtime_error) << "and again on a second ask";
}

}  // namespace
}  // namespace gk
