// Stoppable routines: stopped from outside, awaited, and the stop callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/toolkit/StoppableRoutine.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

using ::testing::ElementsAre;

// A payload coroutine is run through StoppableRoutine on a host component, and the tests watch how
// it ends: by itself, by Stop, or with its host. Payload writes a journal entry before each wait
// and one at its end, so the journal shows how far it got. AwaitIt adds an entry once the handle
// it waits on has ended. Frames moves time on, and what is expected depends on the exact number of
// frames.
Routine Payload(Journal* journal, int steps, Wait wait) {
    for (int i = 0; i < steps; ++i) {
        journal->push_back("payload " + std::to_string(i));
        co_await wait;
    }
    journal->push_back("payload end");
}

Routine AwaitIt(Journal* journal, RoutineHandle waiting) {
    co_await waiting;
    journal->push_back("waiter resumed");
}

// GoogleTest builds a new fixture for each test, so callbacks starts at zero. The host is made in
// a member initializer, which works because the base class, with its engine, is constructed first.
class StoppableRoutineTest : public EngineTest {
protected:
    Component& host = engine->CreateObject("host").AddComponent<Component>();
    int callbacks = 0;
};

// No frame is run here, so the entry can only come from Start itself.
TEST_F(StoppableRoutineTest, ThePayloadsFirstStepRunsDuringConstruction) {
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 3, NextFrame()));
    EXPECT_THAT(journal, ElementsAre("payload 0"));
    EXPECT_FALSE(routine->terminated);
    EXPECT_TRUE(routine->nested.IsRunning());
    EXPECT_TRUE(routine->mb == Handle<Component>(host));
}

TEST_F(StoppableRoutineTest,
       APayloadEndingInItsFirstStepIsTerminatedAtOnceAndWaitForEndsAtItsFirstStep) {
    // With zero steps the payload never reaches a wait and ends inside Start.
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 0, NextFrame()));
    EXPECT_TRUE(routine->terminated);
    RoutineHandle wait = routine->WaitFor();
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(StoppableRoutineTest, WaitsOfThePayloadArePassedOnUnchanged) {
    // The returned routine is not kept, and the payload still runs on. Thirty frames make up the
    // one second; a wait replaced by a plain next-frame one would end after the first.
    StoppableRoutine::Start(host, Payload(&journal, 1, WaitForSeconds(1.0f)));
    Frames(29);
    EXPECT_THAT(journal, ElementsAre("payload 0"));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("payload 0", "payload end"));
}

TEST_F(StoppableRoutineTest, StopInvokesTheCallbackExactlyOnceAndStopsThePayload) {
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 5, NextFrame()));
    // The callback can only be set once Start has returned, when the payload's first step is
    // already over.
    routine->OnStopCallback = [this] { ++callbacks; };
    Frames(1);
    routine->Stop();
    routine->Stop();
    Frames(3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(routine->terminated);
    EXPECT_FALSE(routine->nested.IsRunning());
    // Stop also empties the callback, so whatever it captured is not held any longer.
    EXPECT_FALSE(static_cast<bool>(routine->OnStopCallback));
    EXPECT_THAT(journal, ElementsAre("payload 0", "payload 1"));
}

TEST_F(StoppableRoutineTest, APayloadThatFinishesOnItsOwnNeverInvokesTheCallback) {
    // The payload ends in the first of the three frames; the other two would show a late callback.
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 1, NextFrame()));
    routine->OnStopCallback = [this] { ++callbacks; };
    Frames(3);
    EXPECT_TRUE(routine->terminated);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(StoppableRoutineTest, AWaiterResumesOneStepAfterStop) {
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 100, NextFrame()));
    host.StartRoutine(AwaitIt(&journal, routine->WaitFor()));
    Frames(2);
    routine->Stop();
    // Clearing after Stop proves that the waiter resumes in the next frame: an entry made inside
    // Stop would be wiped here and the check would fail.
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("waiter resumed"));
}

TEST_F(StoppableRoutineTest, AWaiterResumesOneStepAfterThePayloadsEnd) {
    // Two steps mean payload 0 in Start, payload 1 in the first frame and the end in the second,
    // where the waiter must resume as well.
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 2, NextFrame()));
    host.StartRoutine(AwaitIt(&journal, routine->WaitFor()));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("payload 0", "payload 1"));
    // The wait routine's next step sees the end and finishes; its waiter goes on right after.
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("payload 0", "payload 1", "payload end", "waiter resumed"));
}

TEST_F(StoppableRoutineTest, DestroyingTheHostEndsEverythingAndStopStaysSafe) {
    auto routine = StoppableRoutine::Start(host, Payload(&journal, 100, NextFrame()));
    engine->Destroy(host.GetGameObject());
    Frames(1);
    EXPECT_FALSE(routine->nested.IsRunning());
    // The test still holds the routine, so Stop can be called on it after its host is gone. No
    // routine may be left alive, the waiting ones included.
    routine->Stop();
    EXPECT_EQ(engine->routines.LiveCount(), 0);
}

}  // namespace
}  // namespace gk::test
