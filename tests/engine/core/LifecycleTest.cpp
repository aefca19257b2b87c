// Component steps: when each runs, in which order, and what survives a failing step.
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "tests/AssertionWatch.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

using ::testing::ElementsAre;

// Drives components through the headless engine and compares the exact order of journal entries.
// Awake and OnEnable come inside the call that makes a component live, while Start, Update and
// LateUpdate come only from Frames. Tests therefore clear the journal between the two, to look at
// one stage at a time. The later tests make a step throw and check, through the captured log and a
// second component, that the loop carries on.
TEST_F(EngineTest, AddingToAnActiveObjectRunsAwakeAndOnEnableInsideTheCall) {
    SceneObject& object = engine->CreateObject("torch");
    AddRecorder(object, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(EngineTest, StartRunsOnTheNextFrameBeforeTheFirstUpdateThenLateUpdate) {
    SceneObject& object = engine->CreateObject("torch");
    AddRecorder(object, "a");
    journal.clear();
    // Two frames, so that a Start repeated in the second one would show.
    Frames(2);
    EXPECT_THAT(journal,
                ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

class Spawner : public Component {
public:
    Spawner(Journal& journal) : journal(journal) {}
    void Update() override {
        // Without this flag every further Update would add another Recorder.
        if (spawned) return;
        spawned = true;
        // Awake and OnEnable run before this call returns, but the new component gets no Start,
        // Update or LateUpdate in the frame that is under way.
        GetGameObject().AddComponent<Recorder>(journal, "child");
    }
    Journal& journal;
    bool spawned = false;
};

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateOnTheNextFrame) {
    SceneObject& object = engine->CreateObject("spawner");
    object.AddComponent<Spawner>(journal);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable"));
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("child.Start", "child.Update", "child.LateUpdate"));
}

TEST_F(EngineTest, DisabledComponentWakesButStartsOnlyOnceEnabled) {
    SceneObject& object = engine->CreateObject("fan");
    // Holds the steps back until EndBuild. Without it AddRecorder would run OnEnable at once,
    // before SetEnabled(false) could prevent it.
    engine->BeginBuild();
    Recorder& recorder = AddRecorder(object, "a");
    recorder.SetEnabled(false);
    engine->EndBuild();
    EXPECT_THAT(journal, ElementsAre("a.Awake"));
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("a.Awake"));
    recorder.SetEnabled(true);
    // OnEnable comes inside SetEnabled; Start still waits for the next frame.
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    // Drops the OnDisable and OnEnable of the switch off and on, leaving only the frame's own
    // steps to compare.
    journal.clear();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("a.Update", "a.LateUpdate")) << "Start runs once";
}

TEST_F(EngineTest, ActivatingAParentWakesAndEnablesEverythingBelowInsideTheCall) {
    SceneObject& parent = engine->CreateObject("room");
    parent.SetActive(false);
    SceneObject& child = engine->CreateObject("torch", &parent.GetTransform());
    AddRecorder(parent, "parent");
    AddRecorder(child, "child");
    EXPECT_TRUE(journal.empty());
    // The child's own flag stays true; it is inactive only through its parent. That is why
    // activating the parent alone is enough to wake it.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    // The parent gets both of its steps before the child gets its first.
    EXPECT_THAT(journal,
                ElementsAre("parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"));
    journal.clear();
    parent.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("parent.OnDisable", "child.OnDisable"));
    journal.clear();
    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("parent.OnEnable", "child.OnEnable")) << "Awake runs once";
}

TEST_F(EngineTest, InactiveObjectsGetNoStepsAndReparentingUnderAnInactiveParentDisables) {
    SceneObject& hidden = engine->CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject& object = engine->CreateObject("eyes");
    AddRecorder(object, "a");
    Frames(1);
    journal.clear();
    // Nothing calls SetActive on the object itself: the move under an inactive parent is what
    // disables it, inside this call.
    object.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_THAT(journal, ElementsAre("a.OnDisable"));
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("a.OnDisable"));
}

// Fails in every Update, so the log also shows whether a component is still updated after it has
// thrown.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("fuel gauge broke"); }
};

TEST_F(EngineTest, AnExceptionInAStepIsLoggedWithTypeAndObjectAndTheLoopGoesOn) {
    LogCapture log;
    engine->CreateObject("gauge").AddComponent<Thrower>();
    AddRecorder(engine->CreateObject("after"), "after");
    Frames(2);
    // Two frames give two entries: the failing component is neither removed nor disabled.
    EXPECT_EQ(log.Count("Exception in Thrower.Update on \"gauge\": fuel gauge broke"), 2);
    // "after" was made after the failing object, and it still gets its Update in both frames.
    EXPECT_EQ(Only("after.Update").size(), 2u);
}

// Reaches for the lantern every frame, though nobody hung one.
class LanternReader : public Component {
public:
    Handle<Transform> lantern;
    // The handle is never set, so the arrow itself fails the assertion and SetPosition is not
    // reached.
    void Update() override { lantern->SetPosition(glm::vec3(1.0f)); }
};

TEST_F(EngineTest, AMissingHandleReachedThroughFailsAnAssertionThatTheLoopLogsAndSurvives) {
    LogCapture log;
    AllowFailedAssertions(2);
    // Only the difference is checked, so assertions that failed earlier in the same run do not
    // matter.
    const int before = FailedAssertionCount();
    engine->CreateObject("reader").AddComponent<LanternReader>();
    AddRecorder(engine->CreateObject("after"), "after");
    Frames(2);
    EXPECT_EQ(FailedAssertionCount() - before, 2);
    EXPECT_EQ(log.Count("Exception in LanternReader.Update on \"reader\": assertion failed: a "
                        "handle to a missing or destroyed object was dereferenced"),
              2);
    EXPECT_EQ(Only("after.Update").size(), 2u);
}

TEST(AssertTest, AFailedAssertionNamesWhatWentWrongAndWhere) {
    AllowFailedAssertions(1);
    try {
        GK_ASSERT(1 + 1 == 3, "sums add up");
        FAIL() << "no throw";
    } catch (const AssertionFailure& failure) {
        const std::string what = failure.what();
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        // The message comes first, then the expression as written, then the place.
        EXPECT_EQ(what.rfind("assertion failed: sums add up (1 + 1 == 3 at ", 0), 0u) << what;
        EXPECT_NE(what.find("LifecycleTest.cpp:"), std::string::npos) << what;
    }
    // A condition that holds must not throw; an exception here would fail the test.
    GK_ASSERT(2 + 2 == 4, "sums add up");
}

TEST_F(EngineTest, AppStepsReachOnlyLiveComponents) {
    AddRecorder(engine->CreateObject("live"), "live");
    SceneObject& off = engine->CreateObject("off");
    AddRecorder(off, "off");
    // Switched off only after it has woken, so having run Awake is not enough to receive the app's
    // steps.
    off.SetActive(false);
    journal.clear();
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    engine->Quit();
    // The second call must not send another Quit step.
    engine->Quit();
    EXPECT_THAT(journal, ElementsAre("live.Pause", "live.Resume", "live.Quit"));
    EXPECT_TRUE(engine->IsQuitting());
}

}  // namespace
}  // namespace gk::test
