// The pulse and motion components in small headless scenes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/AlphaPulseUIObject.h"
#include "game/presentation/CameraFacingBillboard.h"
#include "game/presentation/LetterSpacing.h"
#include "game/presentation/MaterialBlink.h"
#include "game/presentation/MoveUIObject.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/presentation/SelfDestruct.h"
#include "game/presentation/SetCanvasBounds.h"
#include "game/presentation/SetUIAnchor.h"
#include "game/presentation/SortParticleLayer.h"
#include "game/presentation/UIFollow.h"
#include "game/presentation/UIRotate.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Quarter-second frames keep every time exact.
class PulseAndMotionTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine(0.25);
    // Members are initialised in the order they are declared, so the engine has to stay above this
    // reference, which is created from it.
    SceneObject& element = engine->CreateObject("element");
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
};

// One component drives three targets on the same object: the image colour, the text colour and the
// canvas group.
TEST_F(PulseAndMotionTest, AlphaPulseIsAtItsMinimumOnEvenSecondsAndItsMaximumOnOddOnes) {
    auto& image = element.AddComponent<UiImage>();
    auto& text = element.AddComponent<Text>();
    auto& group = element.AddComponent<CanvasGroup>();
    image.color = Color{0.3f, 0.6f, 0.9f, 1.0f};
    element.AddComponent<AlphaPulseUIObject>();
    struct Case {
        int frames;  // total frames run, a quarter second each
        float alpha;
    };
    int run = 0;
    // The wave runs between 0.2 and 1.0. Four frames make 1 s, an odd second, so 1.0; six make 1.5
    // s, halfway, so 0.6; eight make 2 s, so 0.2. The cases at 3 s and 4 s show that it repeats.
    for (const Case& c :
         std::vector<Case>{{4, 1.0f}, {6, 0.6f}, {8, 0.2f}, {12, 1.0f}, {16, 0.2f}}) {
        // The table holds running totals, so just the difference is run: from 4 to 6 that is two
        // more frames.
        Frames(c.frames - run);
        run = c.frames;
        SCOPED_TRACE(engine->time.GameTime());
        EXPECT_NEAR(image.color.a, c.alpha, 1e-5f);
        EXPECT_NEAR(text.color.a, c.alpha, 1e-5f);
        EXPECT_NEAR(group.alpha, c.alpha, 1e-5f);
    }
    // The pulse writes the alpha and leaves the other channels as they were.
    EXPECT_EQ(image.color.b, 0.9f);
}

TEST_F(PulseAndMotionTest,
       ScalePulseSnapsBackWhenDisabledAndRestartsFromItsMinimumWithFactorsAtOne) {
    element.AddComponent<RectTransform>();
    // The resting scale is set before the pulse is added and differs from both of its ends, so a
    // snap back to 0.5 cannot be mistaken for the minimum of 1 or the maximum of 2.
    element.GetTransform().SetLocalScale(glm::vec3(0.5f));
    auto& pulse = element.AddComponent<ScalePulseUIObject>();
    pulse.scaleMin = glm::vec3(1.0f);
    pulse.scaleMax = glm::vec3(2.0f);
    Frames(1);  // phase taken before the clock moves: the minimum
    EXPECT_EQ(element.GetTransform().LocalScale(), glm::vec3(1.0f));
    pulse.maxScaleFactor = 2.0f;
    Frames(1);  // p was 0.25: a quarter of the way to 2 x 2
    // The factor doubles the maximum to 4, and 1 + 0.25 x (4 - 1) = 1.75. Without the factor the
    // result would be 1.25.
    EXPECT_FLOAT_EQ(element.GetTransform().LocalScale().x, 1.75f);
    pulse.SetEnabled(false);
    // Disabling takes effect at once: no frame runs between the call and these checks.
    EXPECT_EQ(element.GetTransform().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(pulse.p, 0.0f);
    pulse.SetEnabled(true);
    // Enabling puts the factor back to one, so the 2 set above does not survive the switch, and
    // the next frame begins at the minimum again.
    EXPECT_EQ(pulse.maxScaleFactor, 1.0f);
    Frames(1);
    EXPECT_EQ(element.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(PulseAndMotionTest, MoveTravelsOnceAndStaysAtItsDestinationWhenEnabledAgain) {
    auto& rect = element.AddComponent<RectTransform>();
    rect.anchoredPosition = {10.0f, 20.0f};
    auto& move = element.AddComponent<MoveUIObject>();
    move.relativePos = {100.0f, -20.0f, 0.0f};
    move.moveDuration = 1.0f;
    // Two frames are 0.5 s, half the duration, so x is 10 + 50 = 60.
    Frames(2);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 60.0f);
    // Eight frames in all make 2 s, twice the duration, and the element still rests at start plus
    // offset, (110, 0), without overshooting.
    Frames(6);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(110.0f, 0.0f));
    move.SetEnabled(false);
    // A second trip would start from 110 and show x at 160 after two frames. The unchanged
    // position proves that enabling again does not restart the move.
    move.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(110.0f, 0.0f));
}

TEST_F(PulseAndMotionTest, MoveShiftsTheLocalPositionOfAnObjectWithoutARectTransform) {
    element.GetTransform().SetLocalPosition({1, 2, 3});
    // The element has no RectTransform here, so the offset goes to the local position. Offset and
    // duration keep their defaults, and 0.5 s giving half the way fits a default duration of 1 s.
    element.AddComponent<MoveUIObject>();
    Frames(2);  // half of the default (1, 1, 1)
    EXPECT_EQ(element.GetTransform().LocalPosition(), glm::vec3(1.5f, 2.5f, 3.5f));
}

TEST_F(PulseAndMotionTest, SelfDestructRemovesItsObjectOnlyWhenStrictlyMoreThanItsTimeHasPassed) {
    // The handle turns false once the object is gone. After that the references to the object and
    // its component must not be used, which is why the last check reads just the handle.
    Handle<SceneObject> handle(element);
    auto& destruct = element.AddComponent<SelfDestruct>();
    // Twelve steps of 0.25 add up to 3.0 without rounding, so the timer equals the limit and the
    // object survives; the thirteenth frame makes 3.25 and removes it.
    Frames(12);  // exactly 3 s
    EXPECT_EQ(destruct.timer, 3.0f);
    EXPECT_TRUE(handle);
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(PulseAndMotionTest, UIRotateAddsItsStepEveryFrameWhateverTheFrameTime) {
    auto& rotate = element.AddComponent<UIRotate>();
    rotate._rectTransform = element.GetTransform();
    rotate._rotationVector = {0.0f, 0.0f, 10.0f};
    // Three frames of 10 degrees give 30. A step scaled by the frame time would give 7.5.
    Frames(3);
    EXPECT_NEAR(element.GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(PulseAndMotionTest, BillboardFacesAgainstTheCameraViewWithTheCamerasUp) {
    SceneObject& cameraObject = engine->CreateObject("camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    // The roll of 30 degrees tilts the camera's up away from the world's, so a billboard that kept
    // the world's up would fail.
    cameraObject.GetTransform().SetRotation(Euler(0.0f, 90.0f, 30.0f));
    element.GetTransform().SetPosition({5, 1, 2});
    element.AddComponent<CameraFacingBillboard>().m_Camera = camera;
    Frames(1);
    const glm::quat view = cameraObject.GetTransform().Rotation();
    const glm::vec3 forward = element.GetTransform().Forward();
    const glm::vec3 up = element.GetTransform().Up();
    // The expected axes come from the camera's rotation alone. The element's position does not
    // enter, so it turns parallel to the view plane and not towards the camera's position.
    const glm::vec3 wantForward = view * glm::vec3(0, 0, -1);
    const glm::vec3 wantUp = view * glm::vec3(0, 1, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(forward[i], wantForward[i], 1e-4f);
        EXPECT_NEAR(up[i], wantUp[i], 1e-4f);
    }
}

TEST_F(PulseAndMotionTest, UIFollowPlacesTheElementAtTheObjectsScreenPointFromTheCanvasCentre) {
    SceneObject& cameraObject = engine->CreateObject("camera");
    // The follow component is given a canvas and a target but no camera; this tag is what marks
    // the camera to use.
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<Camera>();
    SceneObject& target = engine->CreateObject("target");
    target.GetTransform().SetPosition({1.0f, 0.5f, 10.0f});
    SceneObject& canvasObject = engine->CreateObject("canvas");
    // With a constant pixel size one canvas unit is one pixel, so the screen point can be compared
    // with the anchored position without a scale factor.
    canvasObject.AddComponent<Canvas>().uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    auto& canvasRect = canvasObject.AddComponent<RectTransform>();
    auto& rect = element.AddComponent<RectTransform>();
    auto& follow = element.AddComponent<UIFollow>();
    follow.canvasRectT = canvasRect;
    follow.objectToFollow = target.GetTransform();
    Frames(1);
    const glm::vec2 screen(camera.WorldToScreenPoint(target.GetTransform().Position()));
    // Screen points count from a corner and the anchored position from the canvas centre, hence
    // the subtraction of half the size. On a 1280 x 720 canvas the screen point (640, 360) would
    // give (0, 0).
    const glm::vec2 half = canvasRect.LocalRect().Size() * 0.5f;
    EXPECT_NEAR(rect.anchoredPosition.x, screen.x - half.x, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, screen.y - half.y, 1e-3f);
}

TEST_F(PulseAndMotionTest, SetUIAnchorMovesTheElementUnderTheNearestCanvasKeepingItsLocalPose) {
    // The chain is outer, inner, panel, item. Two canvases lie above the item, so the test can
    // tell the nearest one from the topmost one.
    SceneObject& outer = engine->CreateObject("outer");
    outer.AddComponent<Canvas>();
    SceneObject& inner = engine->CreateObject("inner", &outer.GetTransform());
    inner.AddComponent<Canvas>();
    SceneObject& panel = engine->CreateObject("panel", &inner.GetTransform());
    panel.GetTransform().SetLocalPosition({4, 5, 0});
    SceneObject& item = engine->CreateObject("item", &panel.GetTransform());
    item.GetTransform().SetLocalPosition({1, 2, 0});
    item.AddComponent<SetUIAnchor>();
    Frames(1);
    EXPECT_EQ(item.GetTransform().GetParent(), &inner.GetTransform());
    // The local position stays (1, 2, 0) although the panel's offset of (4, 5, 0) no longer
    // applies, so the item shifts in the world. Keeping the world pose would have given (5, 7, 0).
    EXPECT_EQ(item.GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
}

TEST_F(PulseAndMotionTest, SortParticleLayerSetsTheUiLayersAndLeavesOtherValuesAlone) {
    struct Case {
        SortLayers layer;
        int expected;
    };
    // The third case casts a number that is neither of the two named layers, to show that such a
    // value changes nothing.
    for (const Case& c :
         std::vector<Case>{{SortLayers::ui, SortParticleLayer::kUiSortingLayer},
                           {SortLayers::uiparticle, SortParticleLayer::kUiParticlesSortingLayer},
                           {static_cast<SortLayers>(7), 5}}) {
        SceneObject& object = engine->CreateObject("sparks");
        auto& particles = object.AddComponent<ParticleSystem>();
        // A starting value of 5 lets the test see whether the component wrote to the field at all.
        particles.sortingLayer = 5;
        object.AddComponent<SortParticleLayer>().sortLayer = c.layer;
        Frames(1);
        EXPECT_EQ(particles.sortingLayer, c.expected);
    }
}

TEST_F(PulseAndMotionTest, SetCanvasBoundsSpansTheScreenAndFitsAgainWhenItsSizeChanges) {
    SceneObject& panelObject = engine->CreateObject("panel");
    auto& panel = panelObject.AddComponent<RectTransform>();
    auto& bounds = element.AddComponent<SetCanvasBounds>();
    bounds.panel = panel;
    Frames(1);
    EXPECT_EQ(panel.anchorMin, glm::vec2(0.0f));
    EXPECT_EQ(panel.anchorMax, glm::vec2(1.0f));
    EXPECT_EQ(bounds.lastSafeArea, (Rect{0, 0, 1280, 720}));
    // The cast relies on the fixture's engine running on the headless platform, whose screen size
    // can be set by hand.
    static_cast<HeadlessPlatform&>(engine->GetPlatform()).SetScreenSize({640, 480});
    // The anchor is spoiled on purpose. It was 1 after the first fit, so without this line the
    // check below would pass even if no second fit took place.
    panel.anchorMax = {0.5f, 0.5f};
    Frames(1);
    EXPECT_EQ(panel.anchorMax, glm::vec2(1.0f));
    EXPECT_EQ(bounds.lastSafeArea, (Rect{0, 0, 640, 480}));
}

// The property id is a static member shared by all blinkers, so the one that starts last decides
// which property both write. The curves are alike, which leaves the property name as the
// difference between the two.
TEST_F(PulseAndMotionTest, TwoBlinkersBothDriveThePropertyOfTheOneThatStartedLast) {
    auto shared = std::make_shared<Material>("rock");
    auto& first = engine->CreateObject("a").AddComponent<MeshRenderer>();
    auto& second = engine->CreateObject("b").AddComponent<MeshRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);
    auto& blinkA = first.GetGameObject().AddComponent<MaterialBlink>();
    blinkA.renderers = {first};
    blinkA.shaderProperty = "_Glow";
    blinkA.curve = AnimationCurve::Linear(0, 0, 1, 1);
    auto& blinkB = second.GetGameObject().AddComponent<MaterialBlink>();
    blinkB.renderers = {second};
    blinkB.shaderProperty = "_Pulse";
    blinkB.curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Each frame adds 0.25 s / 2 s = 0.125 to the timer after the value has been applied, so the
    // third frame applies 0.25.
    Frames(3);  // timer 0, 0.125, 0.25 when applied
    EXPECT_EQ(MaterialBlink::propertyID, MaterialBlink::PropertyToID("_Pulse"));
    for (MeshRenderer* renderer : {&first, &second}) {
        // The first blinker's own property is missing even on its own renderer: its id had been
        // replaced before anything was written.
        EXPECT_FALSE(renderer->GetMaterial().HasFloat("_Glow"));
        EXPECT_FLOAT_EQ(renderer->GetMaterial().GetFloat("_Pulse"), 0.25f);
    }
    // The values land in the material instance of each renderer, and the shared material stays as
    // it was.
    EXPECT_FALSE(shared->HasFloat("_Pulse"));
    // The ninth frame would apply 8 x 0.125 = 1.0, which has wrapped to 0, and the linear curve
    // gives 0 there.
    Frames(6);  // the timer wraps after one cycle of 2 s
    EXPECT_FLOAT_EQ(first.GetMaterial().GetFloat("_Pulse"), 0.0f);
}

TEST_F(PulseAndMotionTest, LetterSpacingWidensTheTextInHundredthsOfItsFontSize) {
    auto& text = element.AddComponent<Text>();
    text.fontSize = 20;
    auto& spacing = element.AddComponent<LetterSpacing>();
    spacing.spacing(50.0f);
    // 20 x 50 / 100 = 10. The setter applies the value at once, without a frame.
    EXPECT_FLOAT_EQ(text.letterSpacing, 10.0f);
    EXPECT_EQ(spacing.spacing(), 50.0f);
    spacing.SetEnabled(false);
    // Disabling takes the extra width away again, also without a frame.
    EXPECT_EQ(text.letterSpacing, 0.0f);
}

}  // namespace
}  // namespace gk::test
