// Routines: every wait, every way to stop one, and that none outlives its owner.
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

using ::testing::ElementsAre;

// Notes its destruction: tells when a routine's frame is freed.
struct FrameGuard {
    Journal* journal;
    const char* what;
    // Held as a local of a routine's body, so it runs both when the body finishes and when a
    // suspended frame is destroyed halfway.
    ~FrameGuard() { journal->push_back(std::string(what) + " freed"); }
};

class Host : public Recorder {
public:
    using Recorder::Recorder;
    // Runs a routine from Update once, when asked.
    std::function<void(Host&)> onUpdate;
    void Update() override {
        // The recorder notes "host.Update" first, so whatever the routine writes in the same call
        // stands after it in the journal.
        Recorder::Update();
        // The exchange empties onUpdate before the call, so a second frame's Update does not start
        // the routine again.
        if (auto run = std::exchange(onUpdate, nullptr)) run(*this);
    }
};

// Waits count times, so count 2 writes "step 0", "step 1" and "done" with one wait after each
// step. With count 0 it reaches no co_await and ends inside StartRoutine.
Routine Steps(Journal* journal, Wait wait, int count) {
    FrameGuard guard{journal, "steps"};
    for (int i = 0; i < count; ++i) {
        journal->push_back("step " + std::to_string(i));
        co_await wait;
    }
    // The guard is destroyed after this line, so a finished run ends in "done", "steps freed",
    // while a stopped one leaves only "steps freed".
    journal->push_back("done");
}

class RoutineTest : public EngineTest {
protected:
    // Initialised while the fixture is constructed, after the EngineTest base that provides the
    // engine.
    Host& host = engine->CreateObject("host").AddComponent<Host>(journal, "host");
    void SetUp() override {
        // One frame takes the host through its first calls. Clearing the journal afterwards lets a
        // test list its own frames from "host.Update" on.
        Frames(1);
        journal.clear();
    }
};

TEST_F(RoutineTest, StartRunsTheFirstStepInsideTheCall) {
    RoutineHandle handle = host.StartRoutine(Steps(&journal, NextFrame(), 2));
    EXPECT_THAT(journal, ElementsAre("step 0"));
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineTest, NextFrameResumesInTheNextFramesRoutineStepAfterUpdate) {
    host.StartRoutine(Steps(&journal, NextFrame(), 2));
    // The first frame resumes the routine for "step 1" and the second for "done", each time
    // between Update and LateUpdate.
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("step 0", "host.Update", "step 1", "host.LateUpdate",
                                     "host.Update", "done", "steps freed", "host.LateUpdate"));
}

TEST_F(RoutineTest, ANextFrameWaitMadeDuringUpdateResumesNextFrame) {
    // The routine step comes after Update in the same frame, so a wait made here must not count as
    // due yet. Otherwise "done" would stand before the first "host.LateUpdate".
    host.onUpdate = [this](Host& h) { h.StartRoutine(Steps(&journal, NextFrame(), 1)); };
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("host.Update", "step 0", "host.LateUpdate", "host.Update",
                                     "done", "steps freed", "host.LateUpdate"));
}

TEST_F(RoutineTest, SecondsResumeOnTheFirstFrameThatReachesTheTarget) {
    host.StartRoutine(Steps(&journal, WaitForSeconds(0.5f), 1));
    journal.clear();
    // A frame is 1/30 s: 14 of them give 0.467 s, and the 15th reaches 0.5 s exactly, which must
    // count as reached.
    Frames(14);
    EXPECT_TRUE(Only("done").empty()) << "14 frames are 0.467 s";
    Frames(1);
    EXPECT_THAT(Only("done"), ElementsAre("done"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesTimedWaitsButNotFrameWaits) {
    host.StartRoutine(Steps(&journal, WaitForSeconds(0.1f), 1));
    host.StartRoutine(Steps(&journal, NextFrame(), 3));
    engine->time.SetTimeScale(0.0f);
    journal.clear();
    // The three frame waits are over after three frames. The timed wait gains nothing in all 30,
    // because it counts scaled time.
    Frames(30);
    EXPECT_EQ(Only("done").size(), 1u) << "only the frame waits went on";
    engine->time.SetTimeScale(1.0f);
    // At full scale 0.1 s is three frames of 1/30 s, so the frozen wait takes up where it stood
    // and ends here.
    Frames(3);
    EXPECT_EQ(Only("done").size(), 2u);
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsAFrame) {
    // The target is already reached when the wait begins, yet the routine must suspend: "done" is
    // missing until a frame has run.
    host.StartRoutine(Steps(&journal, WaitForSeconds(0.0f), 1));
    EXPECT_THAT(journal, ElementsAre("step 0"));
    Frames(1);
    EXPECT_THAT(Only("done"), ElementsAre("done"));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    // Started in Update, the first wait ends after LateUpdate of that same frame. The second wait
    // begins at that point and must last until the end of the next frame, not resume again in this
    // one.
    host.onUpdate = [this](Host& h) { h.StartRoutine(Steps(&journal, EndOfFrame(), 2)); };
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("host.Update", "step 0", "host.LateUpdate", "step 1",
                                     "host.Update", "host.LateUpdate", "done", "steps freed"));
}

Routine Waiter(Journal* journal, RoutineHandle other) {
    journal->push_back("waiting");
    co_await WaitFor(other);
    journal->push_back("resumed");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    RoutineHandle worker = host.StartRoutine(Steps(&journal, NextFrame(), 2));
    host.StartRoutine(Waiter(&journal, worker));
    // The worker ends in the second frame's routine step. The waiter resumes in that same step,
    // after the worker's frame is freed and before LateUpdate.
    Frames(2);
    EXPECT_THAT(journal,
                ElementsAre("step 0", "waiting", "host.Update", "step 1", "host.LateUpdate",
                            "host.Update", "done", "steps freed", "resumed", "host.LateUpdate"));
}

TEST_F(RoutineTest, AwaitingAStoppedRoutineResumesInTheNextRoutineStep) {
    RoutineHandle worker = host.StartRoutine(Steps(&journal, WaitForSeconds(100.0f), 1));
    host.StartRoutine(Waiter(&journal, worker));
    // Stopping frees the worker's frame inside the call, so "steps freed" precedes "host.Update".
    // The waiter is not resumed from within the call but in the next frame's routine step.
    host.StopRoutine(worker);
    EXPECT_FALSE(worker.IsRunning());
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("step 0", "waiting", "steps freed", "host.Update", "resumed",
                                     "host.LateUpdate"));
}

TEST_F(RoutineTest, AwaitingAFinishedRoutineResumesNextFrame) {
    // With no steps the routine ends inside StartRoutine, so the handle that comes back is already
    // not running.
    RoutineHandle finished = host.StartRoutine(Steps(&journal, NextFrame(), 0));
    EXPECT_FALSE(finished.IsRunning());
    host.StartRoutine(Waiter(&journal, finished));
    Frames(1);
    EXPECT_THAT(Only("resumed"), ElementsAre("resumed"));
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineStartedUnderIt) {
    RoutineHandle a = host.StartRoutine("Blink", Steps(&journal, NextFrame(), 5));
    RoutineHandle b = host.StartRoutine("Blink", Steps(&journal, NextFrame(), 5));
    RoutineHandle other = host.StartRoutine("Other", Steps(&journal, NextFrame(), 5));
    // Both handles under the name end at once, without a frame in between, and the routine under
    // another name goes on.
    host.StopRoutine("Blink");
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    host.StopAllRoutines();
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(engine->routines.LiveCount(), 0);
}

TEST_F(RoutineTest, StoppingAFinishedOrStoppedRoutineAgainDoesNothing) {
    RoutineHandle handle = host.StartRoutine(Steps(&journal, NextFrame(), 5));
    host.StopRoutine(handle);
    host.StopRoutine(handle);
    // Started after the stop, so it may take the place the first routine left. Both handles must
    // still be told apart.
    RoutineHandle next = host.StartRoutine(Steps(&journal, NextFrame(), 5));
    host.StopRoutine(handle);  // the old handle must not reach the slot's new routine
    EXPECT_TRUE(next.IsRunning());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(RoutineHandle().IsRunning());
}

class SelfStopper : public Component {
public:
    Journal* journal = nullptr;
    RoutineHandle self;
    // Called from the routine's own body, so the coroutine is still running. Its frame cannot be
    // destroyed here, and the stop has to take effect at the next suspension.
    void Deep() { StopRoutine(self); }
    Routine Run() {
        FrameGuard guard{journal, "self"};
        co_await NextFrame();
        Deep();
        journal->push_back("after stop");
        // The stop asked for in Deep is carried out at this wait: the frame is freed and the line
        // below it does not run.
        co_await NextFrame();
        journal->push_back("never");
    }
};

TEST_F(RoutineTest, ARoutineThatStopsItselfFromDeepInsideACallGoesOnUntilItSuspends) {
    auto& stopper = engine->CreateObject("s").AddComponent<SelfStopper>();
    stopper.journal = &journal;
    // The journal must be set before this call, because the first step runs inside it and copies
    // the pointer into the guard. The handle may arrive afterwards, as the body reads self only
    // after its first wait.
    stopper.self = stopper.StartRoutine(stopper.Run());
    Frames(3);
    EXPECT_THAT(Only("after"), ElementsAre("after stop"));
    EXPECT_THAT(Only("self"), ElementsAre("self freed"));
    EXPECT_TRUE(Only("never").empty());
    EXPECT_FALSE(stopper.self.IsRunning());
}

// Takes the victim by pointer because its handle is filled in only after this routine has started.
// It is read after the first wait.
Routine Stopper(Journal* journal, Component* host, RoutineHandle* victim) {
    co_await NextFrame();
    host->StopRoutine(*victim);
    journal->push_back("stopped victim");
}

TEST_F(RoutineTest, ARoutineStoppedByAnEarlierOneInTheSameFrameDoesNotRunThatFrame) {
    RoutineHandle victim;
    // Started before the victim, so it also resumes before it. That order is what the test depends
    // on.
    host.StartRoutine(Stopper(&journal, &host, &victim));
    victim = host.StartRoutine(Steps(&journal, NextFrame(), 5));
    Frames(2);
    // "step 0" was written at the start. Both routines were due in the first frame, and the stop
    // came before the victim's turn, so there is no "step 1". The space in "step " keeps "steps
    // freed" out.
    EXPECT_THAT(Only("step "), ElementsAre("step 0"));
    EXPECT_THAT(Only("stopped"), ElementsAre("stopped victim"));
    EXPECT_FALSE(victim.IsRunning());
}

TEST_F(RoutineTest, DestroyingTheOwnerWhileItWaitsFreesTheRoutine) {
    RoutineHandle handle = host.StartRoutine(Steps(&journal, WaitForSeconds(5.0f), 3));
    engine->Destroy(host.GetGameObject());
    Frames(1);
    // The handle can still be asked after its owner is gone, whereas the host reference must not
    // be used any more.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(Only("steps"), ElementsAre("steps freed"));
    EXPECT_EQ(engine->routines.LiveCount(), 0);
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesAndReactivatingDoesNotRestartThem) {
    RoutineHandle handle = host.StartRoutine(Steps(&journal, NextFrame(), 5));
    // Deactivation ends the routine inside the call, so the handle reads as stopped before any
    // frame has run.
    host.GetGameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    host.GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_THAT(Only("step "), ElementsAre("step 0"));
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    RoutineHandle handle = host.StartRoutine(Steps(&journal, NextFrame(), 2));
    // Only the component is disabled and its object stays active, so the routine reaches "done" in
    // the second frame.
    host.SetEnabled(false);
    Frames(3);
    EXPECT_THAT(Only("done"), ElementsAre("done"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    LogCapture log;
    host.GetGameObject().SetActive(false);
    // The coroutine object is created before StartRoutine can refuse it. As no "step 0" appears,
    // the body must not begin until it is started.
    RoutineHandle handle = host.StartRoutine(Steps(&journal, NextFrame(), 2));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains("could not start"));
    EXPECT_TRUE(Only("step ").empty());
}

Routine Failing(Journal* journal) {
    // The wait moves the throw out of StartRoutine and into the frame's routine step, where the
    // engine has to catch it.
    co_await NextFrame();
    throw std::runtime_error("rope snapped");
    journal->push_back("unreachable");
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    RoutineHandle failing = host.StartRoutine(Failing(&journal));
    RoutineHandle other = host.StartRoutine(Steps(&journal, NextFrame(), 3));
    Frames(1);
    EXPECT_TRUE(log.Contains("Exception in a routine of Host on \"host\": rope snapped"));
    EXPECT_FALSE(failing.IsRunning());
    // Started after the failing routine and due in the same step, it must not be cut off by the
    // exception.
    EXPECT_TRUE(other.IsRunning());
}

}  // namespace
}  // namespace gk::test
