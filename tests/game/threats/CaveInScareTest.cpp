// The cave-in kill scare and the screen copies its after-images are made of: the ring of copies,
// when the rock drops, what the hit does, the blink that speeds the monster up, and the game-over
// screen scareTime after the maim begins.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/ColliderSendMessage.h"
#include "game/threats/CaptureScreen.h"
#include "game/threats/GruskScareMaim.h"
#include "tests/game/threats/ThreatsFixture.h"

namespace gk::test {
namespace {

class CaveInScareTest : public ThreatsTest {
protected:
    ~CaveInScareTest() override {
        // The renderer goes before the engine, as the app's systems do.
        physics.reset();
        animators.reset();
        renderer.reset();
    }

    // The night and its camera, which carries the capture component and a head to be hit.
    CaptureScreen& AddCamera() {
        AddNight();
        SceneObject& camera = *engine->scene.FindWithTag("MainCamera");
        camera.GetTransform().SetPosition({6.0f, 1.65f, 0.0f});
        BoxCollider& head = camera.AddComponent<BoxCollider>();
        head.size = glm::vec3(0.5f);
        head.SetEnabled(false);
        return camera.AddComponent<CaptureScreen>();
    }
    Transform& Camera() const { return engine->scene.FindWithTag("MainCamera")->GetTransform(); }

    // The scare at the origin: its rock in the roof over it, a mount for the camera, a monster
    // far away, two after-image layers and a fader.
    GruskScareMaim& AddScare() {
        SceneObject& root = engine->CreateObject("CaveIn");
        GruskScareMaim& scare = root.AddComponent<GruskScareMaim>();
        SceneObject& rock = engine->CreateObject("Rock", &root.GetTransform());
        rock.GetTransform().SetPosition({0.0f, 6.0f, 0.0f});
        rock.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
        Rigidbody& body = rock.AddComponent<Rigidbody>();
        body.isKinematic = true;
        rock.AddComponent<ColliderSendMessage>().callMethodName = "StoneHit";
        scare.avalancheBlock = &rock.GetTransform();
        SceneObject& mount = engine->CreateObject("Mount", &root.GetTransform());
        Animator& mountAnimator = mount.AddComponent<Animator>();
        mountAnimator.AddState("main", std::make_shared<AnimationClip>());
        mountAnimator.SetEnabled(false);
        scare.animatedCameraTransform = &mount.GetTransform();
        scare.animationCamera = &mountAnimator;
        SceneObject& grusk = engine->CreateObject("Grusk", &root.GetTransform());
        grusk.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
        scare.gruskAnimator = &grusk.AddComponent<Animator>();
        grusk.SetActive(false);
        scare.grusk = &grusk;
        for (auto& layer : scare.blurImage)
            layer = &engine->CreateObject("Afterimage").AddComponent<RawImage>();
        UiImage& fader = engine->CreateObject("Fader").AddComponent<UiImage>();
        fader.SetEnabled(false);
        scare.fader = &fader;
        scare.faderCurve = AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
        scare.isKillScare = true;
        return scare;
    }

    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(*engine);
};

TEST_F(CaveInScareTest, TheRingHoldsAtMostItsLimitOverwritingItsSlotsInTurn) {
    CaptureScreen& capture = AddCamera();
    auto take = [&] {
        capture.SheduleCapture();
        Frames(1);
    };
    take();
    ASSERT_EQ(capture.capturedScreenList.size(), 1u);
    const TextureId first = capture.capturedScreenList[0];
    EXPECT_NE(renderer->FindTexture(first), nullptr);
    capture.SetCaptureLimit(2);
    std::set<TextureId> released;
    TextureId previous[2] = {first, 0};
    // With a ring of two the slots are overwritten 0, 1, 0, 1 after it fills.
    const size_t slots[] = {1, 0, 1, 0, 1};
    for (size_t slot : slots) {
        take();
        ASSERT_LE(capture.capturedScreenList.size(), 2u);
        ASSERT_EQ(capture.capturedScreenList.size(), 2u);
        const TextureId now = capture.capturedScreenList[slot];
        EXPECT_NE(now, previous[slot]) << "slot " << slot << " took the new copy";
        EXPECT_EQ(capture.capturedScreenList[1 - slot], previous[1 - slot]) << "the other kept";
        if (previous[slot] != 0) {
            EXPECT_EQ(renderer->FindTexture(previous[slot]), nullptr) << "let go";
            released.insert(previous[slot]);
        }
        EXPECT_EQ(renderer->FindTexture(now)->Width(), 1280) << "the whole screen";
        previous[slot] = now;
    }
    EXPECT_EQ(released.size(), 4u);
    // Gone with the camera, the copies are let go.
    engine->Destroy(capture);
    Frames(1);
    EXPECT_EQ(renderer->FindTexture(previous[0]), nullptr);
    EXPECT_EQ(renderer->FindTexture(previous[1]), nullptr);
}

struct DropCase {
    const char* name;
    glm::vec3 camera;
    bool drops;
};

// Only the distance across the floor counts, however high or low the camera.
const DropCase kDrops[] = {
    {"FarAcross", {3.0f, 1.65f, 0.0f}, false},
    {"JustBeyondAcross", {1.8f, 1.65f, 1.8f}, false},
    {"FarAboveButNearAcross", {0.0f, 40.0f, 2.4f}, true},
    {"BelowTheFloorNearAcross", {-1.0f, -5.0f, 1.0f}, true},
};

class TheRock : public CaveInScareTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TheRock, DropsOnlyOnceTheCameraIsWithinReachAcrossTheFloor) {
    const DropCase& drop = GetParam();
    AddCamera();
    GruskScareMaim& scare = AddScare();
    Frames(2);
    EXPECT_EQ(night->Count("Scared(true)"), 1) << "the loss is declared before the rock drops";
    Camera().SetPosition(drop.camera);
    Seconds(20.0f);
    const auto& body = *scare.avalancheBlock->GetGameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(!body.isKinematic, drop.drops);
    EXPECT_EQ(night->Count("SetAvalancheGround"), drop.drops ? 1 : 0);
    EXPECT_EQ(Camera().GetGameObject().GetComponent<BoxCollider>()->IsEnabled(), drop.drops);
}

INSTANTIATE_TEST_SUITE_P(CaveIn, TheRock, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaveInScareTest, TheHitFreezesTheCameraAndTheGameOverComesScareTimeAfterTheMaim) {
    AddCamera();
    Camera().SetPosition({0.0f, 1.65f, 0.0f});
    GruskScareMaim& scare = AddScare();
    scare.scareTime = 4.0f;
    // The rock falls from 8 units above the floor onto the camera's head.
    for (int frame = 0; frame < 120 && night->Count("CameraShake") == 0; ++frame) Frames(1);
    ASSERT_EQ(night->Count("CameraShake"), 1) << "the rock hit";
    const double hit = Now();
    EXPECT_FALSE(night->mover->active);
    // A second or so of the view sinking to the floor, a frame for the first copy, then the maim.
    for (int frame = 0; frame < 60 && !scare.animationCamera->IsEnabled(); ++frame) Frames(1);
    ASSERT_TRUE(scare.animationCamera->IsEnabled());
    const double maim = Now();
    EXPECT_NEAR(maim - hit, 1.0 + kFrame, 2.5 * kFrame);
    EXPECT_NEAR(Camera().Position().y, 1.0f, 0.05f) << "down at the floor";
    EXPECT_EQ(Camera().GetParent(), scare.animatedCameraTransform.Get()) << "on the mount";
    EXPECT_NE(scare.blurImage[0]->texture, 0u) << "the first copy shown";
    Seconds(2.2f);
    EXPECT_TRUE(scare.grusk->ActiveSelf()) << "out two seconds into the maim";
    // The monster stays far away; the game-over opens all the same.
    Seconds(1.0f);
    EXPECT_EQ(night->Count("SetGUI(gameover, true)"), 0);
    for (int frame = 0; frame < 60 && night->Count("SetGUI(gameover, true)") == 0; ++frame)
        Frames(1);
    ASSERT_EQ(night->Count("SetGUI(gameover, true)"), 1);
    EXPECT_NEAR(night->TimeOf("SetGUI(gameover, true)") - maim, 4.0, 1.5 * kFrame);
    EXPECT_FALSE(scare.IsScaring());
}

TEST_F(CaveInScareTest, TheBlinkSpeedsTheMonsterUpOverItsLastFortyFivePercentForGood) {
    AddCamera();
    Camera().SetPosition({0.0f, 1.65f, 0.0f});
    GruskScareMaim& scare = AddScare();
    scare.fadeSpeed = 1.0f;
    for (int frame = 0; frame < 200 && !scare.fader->IsEnabled(); ++frame) Frames(1);
    ASSERT_TRUE(scare.fader->IsEnabled());
    EXPECT_FLOAT_EQ(scare.gruskAnimator->speed, 1.0f);
    Seconds(2.0f);
    // Each frame's t (a frame's time over fadeSpeed) above 0.55 adds t - 0.55, up to the frame
    // that brings t to 1, which is included: 14 frames at 30 a second.
    float added = 0.0f;
    int adding = 0;
    for (float t = 0.0f; t < 1.0f;) {
        t += engine->time.DeltaTime();
        if (t > 0.55f) added += t - 0.55f, ++adding;
    }
    EXPECT_EQ(adding, 14);
    EXPECT_NEAR(scare.gruskAnimator->speed, 1.0f + added, 0.02f);
    Seconds(3.0f);
    EXPECT_NEAR(scare.gruskAnimator->speed, 1.0f + added, 0.02f) << "never set back";
}

TEST_F(CaveInScareTest, AScareThatWouldStartAfterTheNightHasEndedGoesWithoutEffect) {
    AddCamera();
    night->isEnd = true;
    GruskScareMaim& scare = AddScare();
    scare.startDelay = 0.5f;
    const Handle<SceneObject> object(&scare.GetGameObject());
    Seconds(1.0f);
    EXPECT_FALSE(object);
    EXPECT_EQ(night->Count("Scared(true)"), 0);
    EXPECT_EQ(night->Count("SetAvalancheGround"), 0);
}

}  // namespace
}  // namespace gk::test
