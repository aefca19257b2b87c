// The shake and the full-screen flash in small headless scenes.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "game/threats/ExplosionLight.h"
#include "game/threats/SmoothShake.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Quarter-second frames keep every time exact.
class ShakeAndFlashTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine(0.25);
    // A reference into the engine's scene, so `engine` has to be declared above it: members are
    // built in the order of their declaration.
    SceneObject& element = engine->CreateObject("warning");
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Gives the shake a cycle of one second, four frames here, and flat curves of value 1. The
    // offset on an axis is then its amplitude times 1, so an amplitude of 2 gives an offset of
    // exactly 2 wherever the cycle stands.
    SmoothShake& Shake(glm::vec3 amplitude) {
        auto& shake = element.AddComponent<SmoothShake>();
        shake.idleShake = amplitude;
        shake.idleShakeTime = 1.0f;
        for (AnimationCurve* curve : {&shake.idleShakeX, &shake.idleShakeY, &shake.idleShakeZ}) {
            *curve = AnimationCurve::Constant(0, 1, 1);
        }
        return shake;
    }
};

TEST_F(ShakeAndFlashTest, NothingMovesUntilTheRestingPoseIsTakenOneFrameAfterTheStart) {
    element.GetTransform().SetLocalPosition({1, 2, 3});
    SmoothShake& shake = Shake({1, 0, 0});
    Frames(1);  // Start: the routine waits a frame
    EXPECT_FALSE(shake.isActive);
    // x goes from 1 to 4 between the two frames, which tells the two moments apart: a pose read
    // during Start would hold 1.
    element.GetTransform().SetLocalPosition({4, 2, 3});  // moved before the pose is taken
    Frames(1);
    EXPECT_TRUE(shake.isActive);
    EXPECT_EQ(shake.originalPosition, glm::vec3(4, 2, 3));
    EXPECT_EQ(element.GetTransform().LocalPosition(), glm::vec3(4, 2, 3));
    Frames(1);  // the first cycle step only sets the offset
    EXPECT_EQ(shake.idleShakeCurrent.x, 1.0f);
    Frames(1);
    // The first moving frame covers 0.075 of the offset of 1, so the position does not jump to the
    // offset.
    EXPECT_FLOAT_EQ(element.GetTransform().LocalPosition().x, 4.075f);
}

TEST_F(ShakeAndFlashTest, AnAxisWithoutAmplitudeIsNeverMovedByItsCurve) {
    SmoothShake& shake = Shake({0, 2, 0});
    // It has to differ from 0: amplitude 0 times curve 1 is 0, so a left-over of 0 could not show
    // whether x had been written.
    shake.idleShakeCurrent = {0.5f, 0, 0};  // a left-over offset stays
    // Two frames go to taking the pose, the other four run the cycle.
    Frames(6);
    EXPECT_EQ(shake.idleShakeCurrent.x, 0.5f);
    EXPECT_EQ(shake.idleShakeCurrent.y, 2.0f);
    EXPECT_EQ(shake.idleShakeCurrent.z, 0.0f);
    EXPECT_EQ(element.GetTransform().LocalPosition().z, 0.0f);
}

TEST_F(ShakeAndFlashTest, DisablingRestoresTheExactRestingPoseAndKeepsTheCycle) {
    element.GetTransform().SetLocalPosition({1, 2, 3});
    element.GetTransform().SetLocalRotation(Euler(10, 20, 30));
    SmoothShake& shake = Shake({1, 1, 1});
    shake.useRotation = true;
    shake.idleShakeRot = {30, 0, 0};
    shake.idleShakeRotX = AnimationCurve::Constant(0, 1, 1);
    Frames(8);
    EXPECT_NE(element.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // Read before the switching off, so that a reset of the cycle would show in the comparison
    // below.
    const float cycle = shake.idleShakeTimeCurrent;
    shake.SetEnabled(false);
    EXPECT_EQ(element.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The rotation is compared by the angle between the two, with a small tolerance, while the
    // position has to match exactly.
    EXPECT_LT(Angle(element.GetTransform().LocalRotation(), Euler(10, 20, 30)), 0.01f);
    EXPECT_EQ(shake.idleShakeTimeCurrent, cycle);
    EXPECT_EQ(shake.idleShakeCurrent, glm::vec3(1.0f));
}

TEST_F(ShakeAndFlashTest, TheStartDelayRunsOnTheSquareOfTheTimeScaleThenHandsTheFactorsToThePulse) {
    auto& pulse = element.AddComponent<ScalePulseUIObject>();
    SmoothShake& shake = Shake({1, 0, 0});
    shake.startDelay = 0.5f;
    shake.scalePulse = pulse;
    shake.minScaleFactor = 0.8f;
    shake.maxScaleFactor = 1.4f;
    Frames(2);  // pose taken, delay 0.5 to run
    engine->time.SetTimeScale(0.5f);
    Frames(3);  // 0.125 x 0.5 a frame
    // At scale 0.5 a frame lasts 0.125 s and counts for half of that again, so three frames take 3
    // x 0.0625 = 0.1875 from the delay of 0.5.
    EXPECT_FLOAT_EQ(shake.currentDelay, 0.3125f);
    EXPECT_EQ(pulse.maxScaleFactor, 1.0f);
    engine->time.SetTimeScale(1.0f);
    // At full scale two frames take 0.5, more than the 0.3125 left, so the delay runs out and the
    // pulse gets its factors.
    Frames(2);
    EXPECT_LE(shake.currentDelay, 0.0f);
    EXPECT_EQ(pulse.minScaleFactor, 0.8f);
    EXPECT_EQ(pulse.maxScaleFactor, 1.4f);
    EXPECT_EQ(element.GetTransform().LocalPosition().x, 0.0f);  // nothing moved while waiting
}

TEST_F(ShakeAndFlashTest, InstantActiveSkipsTheDelayNowAndAtTheNextEnablingOnly) {
    auto& pulse = element.AddComponent<ScalePulseUIObject>();
    SmoothShake& shake = Shake({1, 0, 0});
    shake.startDelay = 5.0f;
    shake.scalePulse = pulse;
    shake.maxScaleFactor = 2.0f;
    Frames(2);
    // The pose has been taken but the countdown has not begun, so the delay is still whole.
    EXPECT_EQ(shake.currentDelay, 5.0f);
    shake.InstantActive();
    // Checked before another frame runs: the factors are handed over inside the call itself.
    EXPECT_EQ(pulse.maxScaleFactor, 2.0f);
    Frames(2);
    EXPECT_NE(element.GetTransform().LocalPosition().x, 0.0f);
    shake.SetEnabled(false);
    shake.SetEnabled(true);
    // The earlier InstantActive still counts for this enabling, which gets a delay of -1 and
    // clears `insta`. The enabling after it starts from 5 again.
    EXPECT_EQ(shake.currentDelay, -1.0f);
    EXPECT_FALSE(shake.insta);
    shake.SetEnabled(false);
    shake.SetEnabled(true);
    EXPECT_EQ(shake.currentDelay, 5.0f);
}

TEST_F(ShakeAndFlashTest, DisableAtEndSwitchesTheShakeOffAfterOneCycle) {
    SmoothShake& shake = Shake({1, 0, 0});
    shake.disableAtEnd = true;
    Frames(2);  // active
    // 4 x 0.25 reaches the cycle's length of 1 exactly, and the end is acted on in the frame after
    // that.
    Frames(4);  // 1 s of cycle: not yet over
    EXPECT_TRUE(shake.IsEnabled());
    Frames(1);
    EXPECT_FALSE(shake.IsEnabled());
    // Ending by itself puts the cycle back to 0, unlike a plain SetEnabled(false), which keeps it.
    EXPECT_EQ(shake.idleShakeTimeCurrent, 0.0f);
    EXPECT_EQ(element.GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(ShakeAndFlashTest, AUiElementShakesByItsAnchoredPosition) {
    auto& rect = element.AddComponent<RectTransform>();
    rect.anchoredPosition = {100, 50};
    SmoothShake& shake = Shake({10, 0, 0});
    Frames(4);
    EXPECT_GT(rect.anchoredPosition.x, 100.0f);
    shake.SetEnabled(false);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100, 50));
}

// The base part is built first, so `element` already exists when `image` is added to it.
class ExplosionLightTest : public ShakeAndFlashTest {
protected:
    UiImage& image = element.AddComponent<UiImage>();
    ExplosionLight& Flash(bool destroyOnFinish, bool disableOnFinish) {
        image.color = Color{1.0f, 0.9f, 0.6f, 0.0f};
        auto& flash = element.AddComponent<ExplosionLight>();
        flash.myLightImage = image;
        // The curve falls from 1 at 0 s to 0 at 1 s, so with a speed of 1 the alpha after t
        // seconds is 1 - t.
        flash.lightFlashCurve = AnimationCurve::Linear(0, 1, 1, 0);
        flash.speed = 1.0f;
        flash.destroyOnFinish = destroyOnFinish;
        flash.disableOnFinish = disableOnFinish;
        return flash;
    }
};

TEST_F(ExplosionLightTest, TheFlashFollowsItsCurveKeepingTheImagesColour) {
    ExplosionLight& flash = Flash(false, true);
    flash.SetActive(true);
    EXPECT_TRUE(image.IsEnabled());
    Frames(1);
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
    EXPECT_EQ(image.color.g, 0.9f);
}

TEST_F(ExplosionLightTest, AtTheEndTheFlagsRemoveSwitchOffOrRepeatTheFlash) {
    struct Case {
        bool destroyOnFinish;
        bool disableOnFinish;
        bool objectRemains;
        bool stillFlashing;
    };
    // Destroying wins when both flags are set, and with neither flag the flash starts over.
    for (const Case& c : std::vector<Case>{{true, false, false, false},
                                           {true, true, false, false},
                                           {false, true, true, false},
                                           {false, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.destroyOnFinish << c.disableOnFinish);
        auto test = MakeEngine(0.25);
        SceneObject& object = test->CreateObject("flash");
        auto& picture = object.AddComponent<UiImage>();
        auto& flash = object.AddComponent<ExplosionLight>();
        flash.myLightImage = picture;
        flash.lightFlashCurve = AnimationCurve::Linear(0, 1, 1, 0);
        flash.speed = 1.0f;
        flash.destroyOnFinish = c.destroyOnFinish;
        flash.disableOnFinish = c.disableOnFinish;
        // The handle reads false once the object is gone. `flash` and `picture` are plain
        // references into that object, so the `continue` below has to come before they are read.
        Handle<SceneObject> handle(object);
        flash.SetActive(true);
        // Four frames make 1 s, exactly one run of the curve.
        for (int i = 0; i < 4; ++i) test->RunFrame();
        EXPECT_EQ(static_cast<bool>(handle), c.objectRemains);
        if (!c.objectRemains) continue;
        EXPECT_EQ(flash.isActive, c.stillFlashing);
        EXPECT_EQ(picture.IsEnabled(), c.stillFlashing);
        EXPECT_EQ(flash.timer, 0.0f);
        if (!c.stillFlashing) continue;
        // Repeats every `speed` seconds until switched off.
        for (int i = 0; i < 4; ++i) test->RunFrame();
        EXPECT_EQ(flash.timer, 0.0f);
        test->RunFrame();
        EXPECT_FLOAT_EQ(picture.color.a, 0.75f);
        flash.SetActive(false);
        test->RunFrame();
        // Switched off 0.25 s into a run, the timer stays where it was: it neither advances nor
        // goes back to 0.
        EXPECT_FLOAT_EQ(flash.timer, 0.25f);
        EXPECT_FALSE(picture.IsEnabled());
    }
}

}  // namespace
}  // namespace gk::test
