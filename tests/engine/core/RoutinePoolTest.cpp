// Where routines' frames live: a component's come from its scheduler's pool, side by side when
// started together and reused once freed; others come from the heap; a frame may outlive its
// scheduler.
#include <cstdint>
#include <vector>

#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Its routines note where their frames lie: a local kept across a wait lives in the frame.
class Walker : public Component {
public:
    std::vector<uintptr_t> frames;
    Routine Walk() {
        int step = 0;
        frames.push_back(reinterpret_cast<uintptr_t>(&step));
        while (true) {
            co_await NextFrame();
            ++step;
        }
    }
};

Routine Loose(std::vector<uintptr_t>* frames) {
    int step = 0;
    frames->push_back(reinterpret_cast<uintptr_t>(&step));
    co_await NextFrame();
    ++step;
}

class RoutinePoolTest : public EngineTest {
protected:
    Walker& walker = engine->CreateObject("walker").AddComponent<Walker>();
    RoutinePool& pool = engine->routines.Pool();
};

TEST_F(RoutinePoolTest, RoutinesStartedTogetherLieSideBySideInTheirSchedulersPool) {
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 8; ++i) handles.push_back(walker.StartRoutine(walker.Walk()));
    EXPECT_EQ(pool.FramesOut(), 8);
    ASSERT_EQ(walker.frames.size(), 8u);
    const uintptr_t stride = walker.frames[1] - walker.frames[0];
    EXPECT_GT(stride, 0u);
    EXPECT_LE(stride, 1024u) << "one block per frame, no more";
    for (size_t i = 1; i < walker.frames.size(); ++i)
        EXPECT_EQ(walker.frames[i] - walker.frames[i - 1], stride) << "frame " << i;
    Frames(3);  // resuming keeps them where they are
    for (RoutineHandle handle : handles) walker.StopRoutine(handle);
    EXPECT_EQ(pool.FramesOut(), 0) << "a stopped routine's frame goes back to the pool";
}

TEST_F(RoutinePoolTest, AFreedFrameIsTheNextOneOfItsSizeHandedOut) {
    walker.StartRoutine(walker.Walk());
    const RoutineHandle second = walker.StartRoutine(walker.Walk());
    walker.StartRoutine(walker.Walk());
    walker.StopRoutine(second);
    walker.StartRoutine(walker.Walk());
    ASSERT_EQ(walker.frames.size(), 4u);
    EXPECT_EQ(walker.frames[3], walker.frames[1]);
    EXPECT_EQ(pool.FramesOut(), 3);
}

TEST_F(RoutinePoolTest, ARoutineOfNoComponentLivesOnTheHeap) {
    std::vector<uintptr_t> frames;
    walker.StartRoutine(Loose(&frames));
    EXPECT_EQ(pool.FramesOut(), 0);
    Frames(2);
    EXPECT_EQ(engine->routines.LiveCount(), 0);
}

TEST_F(RoutinePoolTest, AFrameOutlivesItsScheduler) {
    // Made but never started: it belongs to whoever holds it, not to the scheduler.
    Routine kept = walker.Walk();
    walker.StartRoutine(walker.Walk());
    engine.reset();
    kept.Reset();  // the last frame of the released pool takes the pool with it
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace gk::test
