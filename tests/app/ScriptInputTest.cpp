// Scripted input reaches components on the path a real device's input takes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace gk {
namespace {

using ::testing::ElementsAre;

// Writes what it sees of the input each frame.
class InputProbe : public Component {
public:
    // Borrowed from the harness, and used without a null check, so it must be set before the first
    // frame runs.
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        const Input& input = GetEngine().input;
        for (const Touch& touch : input.Touches()) {
            // Indexed by the numeric value of the touch phase, so the words must stay in the order
            // of that enum.
            static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            seen->push_back("touch " + std::to_string(touch.fingerId) + " " +
                            phases[static_cast<int>(touch.phase)] + " " +
                            std::to_string(static_cast<int>(touch.position.x)));
        }
        if (input.GetMouseButtonDown()) seen->push_back("mouse down");
        if (input.GetMouseButtonUp()) seen->push_back("mouse up");
        if (input.GetBackKeyDown()) seen->push_back("back");
    }
};

// Owns the app and the log its probe writes to. The probe keeps the address of seen, so a harness
// must stay where it was built; moving it would leave the probe writing to the old log.
struct Harness {
    std::unique_ptr<App> app;
    std::vector<std::string> seen;

    explicit Harness(DeviceType device) {
        HeadlessOptions headless;
        headless.device = device;
        app = std::make_unique<App>(Options{}, std::make_unique<HeadlessPlatform>(headless));
        app->GetEngine().CreateObject("probe").AddComponent<InputProbe>().seen = &seen;
    }
    // Parses against the screen size of the running platform, then runs the script to its end and
    // returns its exit code. A script that does not parse makes std::get throw, so the tests here
    // must pass well-formed text and leave bad lines to the parser's own tests.
    int Play(const std::string& text) {
        auto parsed = ParseScript("input.txt", text, app->GetEngine().GetPlatform().ScreenSize());
        return ScriptRunner(*app, std::get<Script>(parsed)).Run();
    }
};

TEST(ScriptInputTest, ATapOnAPhoneIsATouchOverTwoFrames) {
    Harness harness(DeviceType::Phone);
    EXPECT_EQ(harness.Play("tap 100 50\nframes 3\n"), 0);
    // The press and the release come in separate frames, and the exact match also shows that
    // nothing is left over in the frames that follow.
    EXPECT_THAT(harness.seen, ElementsAre("touch 0 began 100", "touch 0 ended 100"));
}

TEST(ScriptInputTest, ATapOnADesktopIsAMouseClickOverTwoFrames) {
    Harness harness(DeviceType::Desktop);
    EXPECT_EQ(harness.Play("tap 100 50\nframes 3\n"), 0);
    // The same script on a desktop gives mouse events and no touch at all. The probe logs no
    // position for the mouse.
    EXPECT_THAT(harness.seen, ElementsAre("mouse down", "mouse up"));
}

TEST(ScriptInputTest, TouchCommandsCarryFingersAndPhases) {
    Harness harness(DeviceType::Phone);
    // The arguments are x, y and finger. The frame with no touch command before it still reports
    // finger 2, as stationary at 20, because a finger stays down until its release.
    EXPECT_EQ(harness.Play("touch down 10 0 2\nframes 1\ntouch move 20 0 2\nframes 1\nframes 1\n"
                           "touch up 20 0 2\nframes 1\nback\nframes 2\n"),
              0);
    EXPECT_THAT(harness.seen, ElementsAre("touch 2 began 10", "touch 2 moved 20",
                                          "touch 2 stationary 20", "touch 2 ended 20", "back"));
}

// A control of 200 x 100 pixels whose centre is at (300, 200) of the 1280 x 720 screen.
Button& AddControl(Engine& engine, const std::string& name, int& clicks) {
    // Each control gets a canvas of its own, so a second control at the same place is a separate
    // layer over the first.
    SceneObject& canvasObject = engine.CreateObject(name + "Canvas");
    canvasObject.AddComponent<RectTransform>().Stretch();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // Keeps one canvas unit equal to one pixel, so the position and size below are screen pixels
    // whatever the screen size.
    canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    SceneObject& object = engine.CreateObject(name, &canvasObject.GetTransform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    // Both anchors sit on one corner, so the size is taken as given and does not stretch with the
    // parent. The control covers x 200 to 400 and y 150 to 250.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {300, 200};
    rect.sizeDelta = {200, 100};
    // The hit test finds graphics, not buttons; without an image there would be nothing for the
    // touch to land on.
    object.AddComponent<UiImage>();
    Button& button = object.AddComponent<Button>();
    // Holds a reference to the caller's counter, which must exist for as long as the button can be
    // clicked.
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
}

TEST(ScriptInputTest, ClickAndHoldTouchTheButtonsCentreThroughTheInput) {
    struct Case {
        DeviceType device;
        const char* script;
        std::vector<std::string> seen;
    };
    // No script has a frames line, yet press and release are both seen, so running click or hold
    // must advance the frames by itself. The x of 300 is the control's centre. A hold of 0.1
    // seconds shows as a press, three stationary frames and a release.
    const Case cases[] = {
        {DeviceType::Phone, "click Go\n", {"touch 0 began 300", "touch 0 ended 300"}},
        {DeviceType::Desktop, "click Go\n", {"mouse down", "mouse up"}},
        {DeviceType::Phone,
         "hold Go 0.1\n",
         {"touch 0 began 300", "touch 0 stationary 300", "touch 0 stationary 300",
          "touch 0 stationary 300", "touch 0 ended 300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Harness harness(c.device);
        int clicks = 0;
        AddControl(harness.app->GetEngine(), "Go", clicks);
        EXPECT_EQ(harness.Play(c.script), 0);
        EXPECT_EQ(harness.seen, c.seen);
        // A hold counts as one click too, however many frames the finger stays down.
        EXPECT_EQ(clicks, 1);
    }
}

TEST(ScriptInputTest, AClickOnACoveredButtonNamesWhatCoversItAndTouchesNothing) {
    Harness harness(DeviceType::Phone);
    Engine& engine = harness.app->GetEngine();
    int clicks = 0, coverClicks = 0;
    // Both controls share one rectangle. The veil's button is disabled but its image remains, and
    // that is enough to block the touch.
    Button& go = AddControl(engine, "Go", clicks);
    // A veil laid over it later draws above it and takes the touch.
    AddControl(engine, "Veil", coverClicks).SetEnabled(false);
    // The exit code tells only that the script failed; the reason goes to stderr, so it is
    // captured around the run.
    testing::internal::CaptureStderr();
    EXPECT_EQ(harness.Play("click Go\nframes 2\n"), 2);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("input.txt:1: button \"Go\" is covered by \"Veil\""), std::string::npos)
        << error;
    // The cover is found before any input is sent, so not even a press reaches the probe.
    EXPECT_TRUE(harness.seen.empty());
    EXPECT_EQ(clicks, 0);
    // Shows that the refusal came from the cover, not from the button being disabled.
    EXPECT_TRUE(go.IsInteractable());
}

// Bodies, colliders, sources and animators go with their scene; the counts come back.
TEST(ScriptInputTest, ReplacingASceneLeavesNoBodiesSourcesOrAnimatorsBehind) {
    Harness harness(DeviceType::Phone);
    Engine& engine = harness.app->GetEngine();
    engine.scenes.Register(5, "Debris", [](Engine& e) {
        for (int i = 0; i < 10; ++i) {
            SceneObject& rock = e.CreateObject("rock");
            rock.AddComponent<BoxCollider>();
            rock.AddComponent<Rigidbody>();
            rock.AddComponent<AudioSource>();
            rock.AddComponent<Animator>();
        }
    });
    // Something to switch to that adds nothing, so any count left afterwards belongs to the rocks.
    engine.scenes.Register(6, "Empty", [](Engine&) {});
    auto* physics = engine.GetSystem<PhysicsWorld>();
    auto* animators = engine.GetSystem<AnimatorSystem>();
    ASSERT_NE(physics, nullptr);
    ASSERT_NE(animators, nullptr);
    engine.scenes.LoadNow(5);
    engine.RunFrame();
    EXPECT_EQ(physics->BodyCount(), 10);
    EXPECT_EQ(harness.app->GetAudio().LiveSourceCount(), 10);
    EXPECT_EQ(animators->AnimatorCount(), 10);
    // Asks for the change; the counts are read after the next frame, by which time the old scene
    // must be gone.
    engine.scenes.LoadScene(6);
    engine.RunFrame();
    EXPECT_EQ(physics->BodyCount(), 0);
    EXPECT_EQ(physics->ColliderCount(), 0);
    EXPECT_EQ(harness.app->GetAudio().LiveSourceCount(), 0);
    EXPECT_EQ(animators->AnimatorCount(), 0);
}

}  // namespace
}  // namespace gk
