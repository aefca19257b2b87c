// Scene loads, survivors, asynchronous loading, finds, templates and messages.
#include <atomic>
#include <future>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

using ::testing::ElementsAre;

class SceneTest : public EngineTest {
protected:
    // Registers two scenes whose builders record as "old" and "new", then loads the first. The
    // frame takes "old" past its Start, so a test's journal begins with a running scene.
    void SetUp() override {
        engine->scenes.Register(
            0, "Loader", [this](Engine& e) { AddRecorder(e.CreateObject("loader"), "old"); });
        engine->scenes.Register(1, "Menu",
                                [this](Engine& e) { AddRecorder(e.CreateObject("menu"), "new"); });
        engine->scenes.LoadNow(0);
        Frames(1);
        journal.clear();
    }
};

TEST_F(SceneTest, ALoadTearsDownEveryOldObjectBeforeAnyNewAwakeAndStartsNextFrame) {
    // Created after the set-up frame, so its Start is still to come. Clearing the journal drops
    // the entries made by creating it.
    AddRecorder(engine->CreateObject("second"), "old2");
    journal.clear();
    // Only asks for the load; the old scene still gets a whole frame before it is torn down.
    engine->scenes.LoadScene(1);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 0) << "carried out at the end of the frame";
    Frames(1);
    // The old scene finishes its frame with Start, Update and LateUpdate. Then each old object
    // gets OnDisable and OnDestroy in order of creation, and only after the last of them does the
    // new scene wake.
    const Journal expected = {"old2.Start",      "old.Update",    "old2.Update",   "old.LateUpdate",
                              "old2.LateUpdate", "old.OnDisable", "old.OnDestroy", "old2.OnDisable",
                              "old2.OnDestroy",  "new.Awake",     "new.OnEnable"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 1);
    EXPECT_EQ(engine->scenes.ActiveName(), "Menu");
    journal.clear();
    // The new object was built at the end of the last frame, so its Start comes here, just before
    // its first Update.
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("new.Start", "new.Update", "new.LateUpdate"));
}

TEST_F(SceneTest, SurvivorsKeepTheirStateAcrossLoads) {
    SceneObject& keeper = engine->CreateObject("PlayerPreferences");
    // The component sits on a child, and the child is what gets passed below. The test thus shows
    // that the whole tree is kept, parent included.
    SceneObject& child = engine->CreateObject("child", &keeper.GetTransform());
    AddRecorder(child, "kept");
    engine->DontDestroyOnLoad(child);  // applies to the root
    Handle<SceneObject> handle(keeper);
    engine->scenes.LoadScene(1);
    // The first frame ends with the load, and the second runs the new scene with the survivor in
    // it.
    Frames(2);
    EXPECT_TRUE(handle);
    // The shared beginning "OnD" covers both OnDisable and OnDestroy: a survivor must see neither.
    EXPECT_TRUE(Only("kept.OnD").empty());
    EXPECT_NE(engine->scene.Find("PlayerPreferences"), nullptr);
    EXPECT_NE(engine->scene.Find("menu"), nullptr);
    EXPECT_EQ(engine->scene.Find("loader"), nullptr);
}

TEST_F(SceneTest, AsyncLoadClimbsToPointNineAndWaitsForActivation) {
    auto operation = engine->scenes.LoadSceneAsync(1);
    // Set before any frame runs, so the load cannot activate in the very frame that makes it
    // ready.
    operation->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(operation->progress, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    // Ten more frames change nothing: 0.9 means ready but held, and the hold does not run out by
    // itself.
    Frames(10);
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 0);
    operation->allowSceneActivation = true;
    // The switch is done within a single frame once allowed, and progress goes from 0.9 to 1
    // together with isDone.
    Frames(1);
    EXPECT_TRUE(operation->isDone);
    EXPECT_FLOAT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 1);
}

// A machine with a window: frames go on while a scene is made ready.
class WindowedPlatform final : public Platform {
public:
    void PollEvents(Input&, std::vector<AppEvent>&) override {}
    double FrameDelta() override { return 1.0 / 30.0; }
    void EndFrame(int) override {}
    [[nodiscard]] glm::ivec2 ScreenSize() const override { return {1280, 720}; }
    [[nodiscard]] DeviceType GetDeviceType() const override { return DeviceType::Desktop; }
    [[nodiscard]] bool IsHeadless() const override { return false; }
    [[nodiscard]] const std::filesystem::path& DataFolder() const override { return folder; }
    [[nodiscard]] double WallClock() const override { return 0.0; }
    bool OpenURL(std::string_view) override { return false; }
    [[nodiscard]] Image CaptureScreen() override { return Image(1, 1); }
    // Kept as a member because DataFolder returns a reference, which must outlive the call.
    std::filesystem::path folder;
};

TEST(ScenePreparationTest, AsyncLoadIsReadyOnlyOnceItsPreparationHasRunOnItsOwnThread) {
    // Both kinds of platform go through the same load: with a window, frames pass during the
    // preparation, while a headless frame blocks until it is done.
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::unique_ptr<Platform> platform;
        if (headless) {
            platform = std::make_unique<HeadlessPlatform>(HeadlessOptions{});
        } else {
            platform = std::make_unique<WindowedPlatform>();
        }
        Engine engine(std::move(platform));
        // Holds the preparation back in the window pass, so that the test and not the machine's
        // speed decides when it finishes.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // Atomic because the preparing thread writes it while the test's thread may read it. The
        // thread id is stored before it is set, so seeing true here makes that id readable as
        // well.
        std::atomic<bool> prepared{false};
        std::thread::id preparer;
        engine.scenes.Register(0, "Loader", [](Engine&) {});
        // Registers a builder, which runs at activation, and a preparation, which has to be
        // complete by then.
        engine.scenes.Register(
            1, "Menu", [&](Engine&) { EXPECT_TRUE(prepared) << "built from what was prepared"; },
            [&] {
                preparer = std::this_thread::get_id();
                // Must be skipped when headless: RunFrame would wait for the preparation there,
                // and the promise is kept only in the window branch, so neither would ever go on.
                if (!headless) released.wait();
                prepared = true;
            });
        engine.scenes.LoadNow(0);
        auto operation = engine.scenes.LoadSceneAsync(1);
        operation->allowSceneActivation = false;
        engine.RunFrame();
        if (!headless) {
            // The window's frames go on (a loader's flame keeps moving) while it prepares.
            engine.RunFrame();
            // Two frames have passed, but the preparation is still held, so progress must not have
            // moved.
            EXPECT_FLOAT_EQ(operation->progress, 0.0f);
            release.set_value();
            // The thread finishes at a moment the test cannot know, so it runs frames until
            // progress reaches 0.9. The limit of 500 frames makes a stuck load fail instead of
            // hanging.
            for (int frame = 0; frame < 500 && operation->progress < 0.9f; ++frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                engine.RunFrame();
            }
        }
        // A headless frame waits for it: a run's frames never hang on the machine's speed.
        EXPECT_TRUE(prepared);
        EXPECT_FLOAT_EQ(operation->progress, 0.9f);
        EXPECT_NE(preparer, std::this_thread::get_id());
        operation->allowSceneActivation = true;
        engine.RunFrame();
        EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 1);
    }
}

TEST(ScenePreparationTest, AnImmediateLoadLeavesThePreparationToTheBuilder) {
    Engine engine(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    int preparations = 0;
    // LoadScene does not call the preparation, so a builder must be able to make whatever it needs
    // by itself.
    engine.scenes.Register(
        1, "Menu", [](Engine&) {}, [&] { ++preparations; });
    engine.scenes.LoadScene(1);
    engine.RunFrame();
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 1);
    EXPECT_EQ(preparations, 0);
}

TEST_F(SceneTest, LoadingASceneNotInTheBuildIsLoggedAndChangesNothing) {
    LogCapture log;
    engine->scenes.LoadScene(7);
    // Even a refused load returns an operation, already done, so a caller that waits for isDone
    // does not wait forever.
    auto operation = engine->scenes.LoadSceneAsync(7);
    Frames(1);
    EXPECT_TRUE(log.Contains("Scene 7 is not in the build"));
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 0);
    EXPECT_TRUE(operation->isDone);
}

TEST_F(EngineTest, FindsSeeOnlyActiveObjectsAndReturnNoneWhenNothingMatches) {
    SceneObject& game = engine->CreateObject("Game");
    game.tag = "GameController";
    SceneObject& hidden = engine->CreateObject("Hidden");
    // Carries the same tag as the active object, so the tag searches below have something to leave
    // out.
    hidden.tag = "GameController";
    hidden.SetActive(false);
    AddRecorder(game, "g");
    EXPECT_EQ(engine->scene.Find("Game"), &game);
    EXPECT_EQ(engine->scene.Find("Hidden"), nullptr);
    EXPECT_EQ(engine->scene.FindWithTag("GameController"), &game);
    EXPECT_EQ(engine->scene.FindObjectsWithTag("GameController").size(), 1u);
    EXPECT_EQ(engine->scene.FindWithTag("Nothing"), nullptr);
    EXPECT_EQ(engine->scene.Find("Nothing"), nullptr);
    EXPECT_NE(engine->scene.FindObjectOfType<Recorder>(), nullptr);
    // Turning off the object also hides its components from the search by type, though the
    // recorder itself is still enabled.
    game.SetActive(false);
    EXPECT_EQ(engine->scene.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(EngineTest, ATemplateCopyIsPosedAndParentedBeforeItsAwakeRuns) {
    // Notes the pose and parent it finds in Awake, as looking after Instantiate would not show
    // when they were set.
    struct PoseProbe : Component {
        glm::vec3 positionAtAwake{0.0f};
        Transform* parentAtAwake = nullptr;
        void Awake() override {
            positionAtAwake = GetTransform().Position();
            parentAtAwake = GetTransform().GetParent();
        }
    };
    SceneObject& room = engine->CreateObject("room");
    // Moved away from the origin so that world and local positions differ and cannot be mistaken
    // for each other.
    room.GetTransform().SetPosition({10, 0, 0});
    // Adds components while the object is still unplaced. Their Awake has to be held back until
    // this function has returned and the root has its pose and parent.
    Template eyes = [this](Engine& e) -> SceneObject& {
        SceneObject& root = e.CreateObject("Eyes");
        root.AddComponent<PoseProbe>();
        AddRecorder(e.CreateObject("pupil", &root.GetTransform()), "pupil");
        return root;
    };
    // The position is given in world space, and the quaternion, with w first, is no rotation.
    SceneObject& copy =
        engine->Instantiate(eyes, {1, 2, 3}, glm::quat(1, 0, 0, 0), &room.GetTransform());
    auto* probe = copy.GetComponent<PoseProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->positionAtAwake, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe->parentAtAwake, &room.GetTransform());
    // The child's calls are held back with the root's but still made before Instantiate returns,
    // since no frame has run.
    EXPECT_THAT(journal, ElementsAre("pupil.Awake", "pupil.OnEnable"))
        << "inside the creating call";
    // World (1, 2, 3) under a parent at (10, 0, 0) is local (1 - 10, 2, 3).
    EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(-9, 2, 3));
}

class Answerer : public Component {
public:
    explicit Answerer(Journal& journal) : journal(journal) {}
    // The result says whether the message was understood. True does not end the delivery: the
    // second Answerer on the same object and the one on the root are still called.
    bool ReceiveMessage(std::string_view message) override {
        if (message != "OnBlockHit") return false;
        journal.push_back(GetGameObject().name + " answered");
        return true;
    }
    Journal& journal;
};

TEST_F(EngineTest, MessagesGoUpwardsToEveryComponentAndNoAnswerIsNoError) {
    SceneObject& root = engine->CreateObject("root");
    SceneObject& middle = engine->CreateObject("middle", &root.GetTransform());
    SceneObject& leaf = engine->CreateObject("leaf", &middle.GetTransform());
    root.AddComponent<Answerer>(journal);
    leaf.AddComponent<Answerer>(journal);
    leaf.AddComponent<Answerer>(journal);
    // Passes from the leaf through middle, which has no Answerer, and on to the root; an object
    // without an answer does not break the chain.
    leaf.SendMessageUpwards("OnBlockHit");
    EXPECT_THAT(journal, ElementsAre("leaf answered", "leaf answered", "root answered"));
    journal.clear();
    leaf.SendMessageUpwards("NobodyListens");
    // Plain SendMessage stays on the object itself: the leaf below and the root above would both
    // have answered.
    middle.SendMessage("OnBlockHit");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineTest, HandlesReadNullAfterDestroyAndCompareByTarget) {
    SceneObject& object = engine->CreateObject("a");
    Recorder& recorder = AddRecorder(object, "a");
    Handle<Component> asComponent(recorder);
    Handle<Recorder> typed(recorder);
    // Handles of different component types are equal when they refer to the same component.
    EXPECT_TRUE(asComponent == typed);
    EXPECT_EQ(typed.Get(), &recorder);
    engine->Destroy(object);
    // Destruction is complete once the frame has run. From here the recorder reference must not be
    // used, while the handles read as null.
    Frames(1);
    EXPECT_EQ(typed.Get(), nullptr);
    EXPECT_TRUE(typed == nullptr);
    EXPECT_FALSE(asComponent);
}

TEST_F(EngineTest, TheEngineCountsLiveComponents) {
    // Compared with a count taken first, so the test does not depend on what the engine already
    // holds.
    const int before = engine->LiveComponentCount();
    SceneObject& object = engine->CreateObject("a");
    AddRecorder(object, "a");
    EXPECT_EQ(engine->LiveComponentCount(), before + 2);  // with its transform
    engine->Destroy(object);
    Frames(1);
    EXPECT_EQ(engine->LiveComponentCount(), before);
}

}  // namespace
}  // namespace gk::test
