// The night's intro: the camera held at its start pose, the two waits before the night begins,
// the sound's swell and fade, and the hands sliding away.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/presentation/IntroAnimation.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

class IntroAnimationTest : public NightPartsTest {
protected:
    // Everything that belongs to the intro is assembled between BeginBuild and EndBuild, so its
    // pivots and audio source are assigned by the time the build ends. The camera stands outside
    // the build and is not handed to the intro.
    IntroAnimationTest() {
        AddGame();
        SceneObject& cameraObject = engine->CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<Camera>();
        engine->BeginBuild();
        SceneObject& object = engine->CreateObject("Intro");
        SceneObject& pivot = engine->CreateObject("CameraStart");
        pivot.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        pivot.GetTransform().SetEulerAngles({10.0f, 40.0f, 0.0f});
        hands = &engine->CreateObject("Hands", &object.GetTransform()).GetTransform();
        hands->SetLocalPosition({0.0f, 0.5f, 1.0f});
        auto& sound = object.AddComponent<AudioSource>();
        sound.clip = NamedClip("intro", 8.0f);
        intro = &object.AddComponent<IntroAnimation>();
        intro->cameraStartPivot = &pivot.GetTransform();
        intro->introHandsPivot = hands;
        intro->introAudio = &sound;
        engine->EndBuild();
    }
    Camera* camera = nullptr;
    Transform* hands = nullptr;
    IntroAnimation* intro = nullptr;
};

TEST_F(IntroAnimationTest,
       HoldsTheCameraAtTheStartPoseAndStartsTheNightAfterTwoAndAHalfAndHalfASecond) {
    Frames(1);
    Transform& view = camera->GetTransform();
    EXPECT_EQ(view.GetParent(), intro->cameraStartPivot.Get());
    EXPECT_NEAR(glm::distance(view.Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The fixture leaves cameraTransform unassigned, so the intro must have found the tagged
    // camera by itself.
    EXPECT_EQ(intro->cameraTransform.Get(), &view);
    // The timer holds a point in game time, five seconds ahead, and not a countdown.
    EXPECT_NEAR(intro->timer, engine->time.GameTime() + 5.0f, 1e-5f);

    // The clock is read after the first frame, so the expected 2.5 s + 0.5 s = 3 s count from
    // there. The 10 s limit turns a night that does not start into a failed check instead of an
    // endless loop.
    const double first = engine->time.GameTimeExact();
    while (game->startGameCalls == 0 && engine->time.GameTimeExact() < 10.0) engine->RunFrame();
    EXPECT_EQ(game->startGameCalls, 1);
    // Each wait ends on the first frame after its time.
    EXPECT_NEAR(game->startGameTime - first, 3.0, 2.5 * kFrame);
    // The start may come late by the frame rounding of two waits, but not early; 1e-6 absorbs the
    // arithmetic error.
    EXPECT_GE(game->startGameTime - first, 3.0 - 1e-6);
    EXPECT_EQ(view.GetParent(), nullptr);
    EXPECT_NEAR(glm::distance(view.Position(), glm::vec3(1, 2, 3)), 0.0f,
                1e-5f);  // keeps its world pose
}

TEST_F(IntroAnimationTest, TheSoundSwellsThenFadesAndTheHandsSlideDownBeforeTheIntroHides) {
    Seconds(0.35f);
    EXPECT_NEAR(intro->introAudio->volume, 0.5f, 0.06f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(intro->introAudio->volume, 1.0f);
    while (game->startGameCalls == 0) engine->RunFrame();
    // Read in the very frame the night starts: the fade has begun by then but has taken less than
    // a quarter of the volume.
    const float fading = intro->introAudio->volume;
    EXPECT_LT(fading, 1.0f);
    EXPECT_GT(fading, 0.75f);
    Seconds(0.6f);
    // The hands drop by 2.4 in all. About 0.6 s after the night's start they are halfway, 0.5 -
    // 1.2 = -0.7, and by 1.25 s they rest at 0.5 - 2.4 = -1.9.
    EXPECT_NEAR(hands->LocalPosition().y, 0.5f - 2.4f * 0.5f, 0.1f);
    Seconds(0.65f);
    EXPECT_NEAR(hands->LocalPosition().y, 0.5f - 2.4f, 1e-4f);
    // The slide is over but the intro object is still active; it goes off somewhere in the
    // following 2.1 s, and the hands' own flag is cleared as well as that of their parent.
    EXPECT_TRUE(intro->GetGameObject().ActiveSelf());
    Seconds(2.1f);
    EXPECT_FALSE(intro->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hands->GetGameObject().ActiveSelf());
    EXPECT_EQ(game->startGameCalls, 1);
}

}  // namespace
}  // namespace gk::test
