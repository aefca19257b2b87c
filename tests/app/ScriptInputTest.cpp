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

namespace gk {
namespace {

using ::testing::ElementsAre;

// Writes what it sees of the input each frame.
class InputProbe : public Component {
public:
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        const Input& input = GetEngine().input;
        for (const Touch& touch : input.Touches()) {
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

struct Harness {
    std::unique_ptr<App> app;
    std::vector<std::string> seen;

    explicit Harness(DeviceType device) {
        HeadlessOptions headless;
        headless.device = device;
        app = std::make_unique<App>(Options{}, std::make_unique<HeadlessPlatform>(headless));
        app->GetEngine().CreateObject("probe").AddComponent<InputProbe>().seen = &seen;
    }
    int Play(const std::string& text) {
        auto parsed = ParseScript("input.txt", text);
        return ScriptRunner(*app, std::get<Script>(parsed)).Run();
    }
};

TEST(ScriptInputTest, ATapOnAPhoneIsATouchOverTwoFrames) {
    Harness harness(DeviceType::Phone);
    EXPECT_EQ(harness.Play("tap 100 50\nframes 3\n"), 0);
    EXPECT_THAT(harness.seen, ElementsAre("touch 0 began 100", "touch 0 ended 100"));
}

TEST(ScriptInputTest, ATapOnADesktopIsAMouseClickOverTwoFrames) {
    Harness harness(DeviceType::Desktop);
    EXPECT_EQ(harness.Play("tap 100 50\nframes 3\n"), 0);
    EXPECT_THAT(harness.seen, ElementsAre("mouse down", "mouse up"));
}

TEST(ScriptInputTest, TouchCommandsCarryFingersAndPhases) {
    Harness harness(DeviceType::Phone);
    EXPECT_EQ(harness.Play("touch down 10 0 2\nframes 1\ntouch move 20 0 2\nframes 1\nframes 1\n"
                           "touch up 20 0 2\nframes 1\nback\nframes 2\n"),
              0);
    EXPECT_THAT(harness.seen, ElementsAre("touch 2 began 10", "touch 2 moved 20",
                                          "touch 2 stationary 20", "touch 2 ended 20", "back"));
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
    engine.scenes.LoadScene(6);
    engine.RunFrame();
    EXPECT_EQ(physics->BodyCount(), 0);
    EXPECT_EQ(physics->ColliderCount(), 0);
    EXPECT_EQ(harness.app->GetAudio().LiveSourceCount(), 0);
    EXPECT_EQ(animators->AnimatorCount(), 0);
}

}  // namespace
}  // namespace gk
