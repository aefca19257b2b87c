// Destroys wait for the end of the frame, run OnDestroy once, and leave handles null.
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

using ::testing::ElementsAre;

// Destroys objects and components, runs frames, then reads the outcome from the shared journal and
// from handles taken beforehand. A destroy only queues its target, so checks made before Frames
// still see it alive. This component asks for its own object's end twice in one Update, which
// shows that the rest of the frame still reaches it and that a repeated request counts once.
class DestroyOnUpdate : public Component {
public:
    explicit DestroyOnUpdate(Journal& journal) : journal(journal) {}
    void Update() override {
        Destroy(GetGameObject());
        Destroy(GetGameObject());
        journal.push_back("still here");
    }
    void LateUpdate() override { journal.push_back("late"); }
    void OnDestroy() override { journal.push_back("destroyed"); }
    Journal& journal;
};

TEST_F(EngineTest, DestroyIsCarriedOutAtTheEndOfTheFrameAndOnlyOnce) {
    SceneObject& object = engine->CreateObject("rock");
    object.AddComponent<DestroyOnUpdate>(journal);
    Handle<SceneObject> handle(object);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("still here", "late", "destroyed"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine->scene.Find("rock"), nullptr);
    // Two more frames would bring a second "destroyed" or another "still here" if the object were
    // still queued or still updated.
    Frames(2);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(EngineTest, DestroyingAParentTakesItsChildren) {
    SceneObject& parent = engine->CreateObject("blocks");
    SceneObject& child = engine->CreateObject("block", &parent.GetTransform());
    Handle<Recorder> parentRecorder(AddRecorder(parent, "parent"));
    AddRecorder(child, "child");
    Handle<SceneObject> childHandle(child);
    // Drops the Awake and OnEnable entries made while the objects were built.
    journal.clear();
    engine->Destroy(parent);
    EXPECT_TRUE(childHandle) << "nothing happens before the frame ends";
    Frames(1);
    // The prefix "parent.OnD" picks OnDisable and OnDestroy. Parent and child are checked apart,
    // so the order between the two is left open.
    EXPECT_THAT(Only("parent.OnD"), ElementsAre("parent.OnDisable", "parent.OnDestroy"));
    EXPECT_THAT(Only("child.OnD"), ElementsAre("child.OnDisable", "child.OnDestroy"));
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(parentRecorder);
    EXPECT_EQ(engine->scene.ObjectCount(), 0);
}

TEST_F(EngineTest, TwoPhaseTeardownLetsADestroyStepReachADyingNeighbour) {
    struct Neighbour : Component {
        Handle<Component> other;
        bool* reached = nullptr;
        // Asks whether the handle to the other component still resolves. Each of the two holds the
        // other, so whichever goes second would find null if objects were freed one by one.
        void OnDestroy() override { *reached = static_cast<bool>(other); }
    };
    bool firstReached = false, secondReached = false;
    SceneObject& a = engine->CreateObject("a");
    SceneObject& b = engine->CreateObject("b");
    auto& na = a.AddComponent<Neighbour>();
    auto& nb = b.AddComponent<Neighbour>();
    na.other = Handle<Component>(nb);
    na.reached = &firstReached;
    nb.other = Handle<Component>(na);
    nb.reached = &secondReached;
    engine->Destroy(a);
    engine->Destroy(b);
    Frames(1);
    EXPECT_TRUE(firstReached);
    EXPECT_TRUE(secondReached)
        << "the first one's memory is not freed before the second's OnDestroy";
}

TEST_F(EngineTest, DelayedDestroyWaitsForGameTimeAndFreezesAtTimeScaleZero) {
    SceneObject& object = engine->CreateObject("smoke");
    Handle<SceneObject> handle(object);
    engine->Destroy(object, 1.0f);
    // At 1/30 s a frame, 29 frames make about 0.97 s, just short of the delay of 1 s. The ten
    // frames at scale zero add nothing, and one more frame at normal scale reaches it.
    Frames(29);
    EXPECT_TRUE(handle);
    engine->time.SetTimeScale(0.0f);
    Frames(10);
    EXPECT_TRUE(handle);
    engine->time.SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(EngineTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& object = engine->CreateObject("torch");
    Recorder& recorder = AddRecorder(object, "a");
    Handle<Recorder> handle(recorder);
    Frames(1);
    journal.clear();
    engine->Destroy(recorder);
    Frames(1);
    // Destroyed before the frame begins, the component still gets that frame's Update and
    // LateUpdate. Start is absent because it ran in the frame before the journal was cleared.
    EXPECT_THAT(journal, ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine->scene.Find("torch"), &object);
}

TEST_F(EngineTest, ATransformCannotBeDestroyedAlone) {
    SceneObject& object = engine->CreateObject("torch");
    // The request is ignored, and the object stays in the scene with its transform.
    engine->Destroy(object.GetTransform());
    Frames(1);
    EXPECT_EQ(engine->scene.Find("torch"), &object);
}

TEST_F(EngineTest, NeverWokenComponentsGetNoOnDestroy) {
    SceneObject& object = engine->CreateObject("hidden");
    // Must come before AddRecorder: on an active object Awake would run inside that call, and
    // OnDestroy would then be due.
    object.SetActive(false);
    AddRecorder(object, "a");
    engine->Destroy(object);
    Frames(1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace gk::test
