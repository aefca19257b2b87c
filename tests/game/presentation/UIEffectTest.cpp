// The UI tweens: the play contract (delays, callbacks, direction, end) and what each tween
// applies, in small headless scenes.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/UIAlpha.h"
#include "game/presentation/UIColor.h"
#include "game/presentation/UIScale.h"
#include "game/presentation/UITransform.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Frames of a quarter second: every time below is exact in binary.
class UIEffectTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine(0.25);
    SceneObject& element = engine->CreateObject("element");
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Adds a new tween and a new canvas group on each call, so a test that loops over cases gets a
    // fresh tween every time. The linear curve makes the alpha equal to the timer in a forward
    // play, which keeps the expected values easy to read.
    UIAlpha& Alpha(float duration) {
        auto& alpha = element.AddComponent<UIAlpha>();
        alpha._duration = duration;
        alpha._lerpCurve = AnimationCurve::Linear(0, 0, 1, 1);
        alpha._canvasGroup = element.AddComponent<CanvasGroup>();
        return alpha;
    }
};

TEST_F(UIEffectTest, EveryTweenResetsOnStartByDefault) {
    EXPECT_TRUE(element.AddComponent<UIAlpha>()._resetOnStart);
    EXPECT_TRUE(element.AddComponent<UIColor>()._resetOnStart);
    EXPECT_TRUE(element.AddComponent<UIScale>()._resetOnStart);
    EXPECT_TRUE(element.AddComponent<UITransform>()._resetOnStart);
}

TEST_F(UIEffectTest, ADelayOfZeroUsesTheFieldAndAnyOtherValueReplacesItForThisPlay) {
    struct Case {
        float delay;
        float expected;
    };
    // Zero means "use the field", so a play cannot ask for no delay that way when the field is
    // set; the negative case shows that such a value is taken over as it is.
    for (const Case& c : std::vector<Case>{{0.0f, 0.75f}, {0.5f, 0.5f}, {-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.delay);
        UIAlpha& alpha = Alpha(1.0f);
        alpha._delay = 0.75f;
        alpha.Play(c.delay, true);
        EXPECT_EQ(alpha._delayTimer, c.expected);
        // The replacement touches the running timer and not the configured delay, so a later play
        // with zero gets 0.75 again.
        EXPECT_EQ(alpha._delay, 0.75f);
    }
}

TEST_F(UIEffectTest, TheStartCallbackRunsAtPlayAndTheEndCallbackOnceWhenTheTimerReachesOne) {
    UIAlpha& alpha = Alpha(1.0f);
    alpha._delay = 0.5f;
    std::vector<std::string> events;
    alpha.Play(
        0.0f, true, [&] { events.push_back("start"); }, [&] { events.push_back("end"); });
    // The start callback has run inside Play itself, before the delay has begun to count down.
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    // Two delayed frames (0.5 s), the frame in which the delay runs out moves already: 0.25 each.
    Frames(1);
    EXPECT_TRUE(alpha.IsOnStart());
    Frames(1);
    EXPECT_FLOAT_EQ(alpha._timer, 0.25f);
    // The timer goes from 0.25 to 0.75 here, so the end is one frame away and must not have been
    // reported yet.
    Frames(2);
    EXPECT_EQ(events.size(), 1u);
    Frames(1);
    EXPECT_TRUE(alpha.IsOnEnd());
    EXPECT_FALSE(alpha._isPlaying);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    // Further frames after the end must not report it again, even though the callback is still
    // stored.
    Frames(4);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(static_cast<bool>(alpha._onEndAction));  // the callback stays set
}

TEST_F(UIEffectTest, APlayWithoutCallbacksClearsEarlierOnesUnlessKeepActionIsSet) {
    struct Case {
        bool keepAction;
        int expectedCalls;
    };
    for (const Case& c : std::vector<Case>{{false, 1}, {true, 2}}) {
        SCOPED_TRACE(c.keepAction);
        UIAlpha& alpha = Alpha(1.0f);
        int starts = 0;
        alpha.Play(
            0.0f, true, [&] { ++starts; }, [] {});
        // Empty callbacks are passed in both cases. The first play has counted one start; with
        // keepAction the stored callback runs again and makes it two, otherwise it is dropped and
        // the count stays at one.
        alpha.Play(0.0f, true, {}, {}, c.keepAction);
        EXPECT_EQ(starts, c.expectedCalls);
        EXPECT_EQ(static_cast<bool>(alpha._onEndAction), c.keepAction);
    }
}

TEST_F(UIEffectTest, PlayActivatesTheObjectAndStopKeepsTheCurrentState) {
    UIAlpha& alpha = Alpha(1.0f);
    // The object is switched off first, because a tween on an inactive object would get no frames;
    // Play has to wake it.
    element.SetActive(false);
    alpha.Play(0.0f, true);
    EXPECT_TRUE(element.ActiveSelf());
    Frames(2);
    alpha.Stop();
    const float stopped = alpha._canvasGroup->alpha;
    Frames(3);
    EXPECT_FLOAT_EQ(alpha._canvasGroup->alpha, stopped);
    // Two frames of a one-second tween give 0.5, and stopping neither rewinds it nor jumps to the
    // end.
    EXPECT_FLOAT_EQ(stopped, 0.5f);
    EXPECT_FALSE(alpha.IsOnEnd());
}

TEST_F(UIEffectTest, AZeroDurationEndsInTheFirstMovingFrameWithTheFinalState) {
    UIAlpha& alpha = Alpha(0.0f);
    UITransform& slide = element.AddComponent<UITransform>();
    auto& rect = element.AddComponent<RectTransform>();
    slide._rectTransform = rect;
    slide._duration = 0.0f;
    slide._curve = AnimationCurve::Linear(0, 0, 1, 1);
    slide._from = {0, 0, 0};
    slide._to = {100, 40, 0};
    int ends = 0;
    alpha.Play(0.0f, true, {}, [&] { ++ends; });
    slide.Play(0.0f, true);
    Frames(1);
    // Frame time over a duration of zero is infinite. That is past one, so the tween ends in this
    // frame, and the curve gives its last value.
    EXPECT_TRUE(std::isinf(alpha._timer));
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(alpha._canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(slide._isPlaying);
    // The position tween moves just part of the way to its target in a frame, so a play that ends
    // in its first frame leaves the element at (25, 10) and not at (100, 40).
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 25.0f);  // a quarter of the way to the final target
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 10.0f);
}

TEST_F(UIEffectTest, AlphaPlaysBackwardFromItsEndAndTouchesOnlyTheMeshAlpha) {
    UIAlpha& alpha = Alpha(1.0f);
    auto& image = element.AddComponent<UiImage>();
    auto& text = element.AddComponent<Text>();
    auto& mesh = element.AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("m");
    // The red, green and blue values differ from one another, so a tween that replaced the whole
    // colour would be noticed.
    shared->SetColor("_MainColor", Color{0.2f, 0.4f, 0.6f, 1.0f});
    mesh.SetSharedMaterial(shared);
    image.color = Color{0.1f, 0.2f, 0.3f, 1.0f};
    // These targets are optional: the other alpha tests leave them unset and run with the canvas
    // group alone.
    alpha._image = image;
    alpha._text = text;
    alpha._meshRenderer = mesh;
    alpha.Play(0.0f, false);
    EXPECT_FLOAT_EQ(alpha._canvasGroup->alpha, 1.0f);  // reset to the end
    Frames(1);                                         // c(1 - 0.25)
    for (float a : {alpha._canvasGroup->alpha, image.color.a, text.color.a,
                    mesh.GetMaterial().GetColor("_MainColor").a}) {
        EXPECT_FLOAT_EQ(a, 0.75f);
    }
    EXPECT_EQ(mesh.GetMaterial().GetColor("_MainColor").r, 0.2f);
    EXPECT_EQ(image.color.g, 0.2f);
    // The shared material keeps its alpha of 1, so other renderers using it would not fade along.
    EXPECT_EQ(shared->GetColor("_MainColor").a, 1.0f);  // the renderer's own instance changed
}

TEST_F(UIEffectTest, ColorReplacesTheWholeColourAndClampsItsFactor) {
    auto& tween = element.AddComponent<UIColor>();
    auto& mesh = element.AddComponent<MeshRenderer>();
    auto& image = element.AddComponent<UiImage>();
    mesh.SetSharedMaterial(std::make_shared<Material>("m"));
    tween._meshRenderer = mesh;
    tween._image = image;
    tween._duration = 1.0f;
    tween._lerpCurve = AnimationCurve::Linear(0, 0, 1, 2);  // overshoots: the factor is clamped
    tween._from = Color::black;
    tween._to = Color{1.0f, 0.5f, 0.0f, 0.5f};
    tween.PlayForward();
    EXPECT_EQ(image.color, Color::black);
    Frames(1);  // c(0.25) = 0.5
    // Halfway from opaque black: red 0.5, green 0.25, alpha 1 - 0.5 x 0.5 = 0.75. Unlike the alpha
    // tween, this one replaces all four channels.
    EXPECT_TRUE(Approximately(image.color, Color{0.5f, 0.25f, 0.0f, 0.75f}));
    Frames(3);
    // The curve ends at 2. Without the clamp the colour would run past its target, to red 2 and
    // alpha 0.
    EXPECT_EQ(mesh.GetMaterial().GetColor("_MainColor"), tween._to);
    tween.PlayBackwards();
    EXPECT_EQ(image.color, tween._to);  // the backward play starts from the end
}

// No curve is assigned, and the timer then serves directly as the factor. The two targets sit on
// different objects, so each can be checked for itself.
TEST_F(UIEffectTest, ScaleRunsLinearlyOnBothTargetsWithoutACurve) {
    auto& tween = element.AddComponent<UIScale>();
    auto& rect = element.AddComponent<RectTransform>();
    SceneObject& other = engine->CreateObject("other");
    tween._rectTransform = rect;
    tween._transform = other.GetTransform();
    tween._duration = 1.0f;
    tween._from = glm::vec3(1.0f);
    tween._to = glm::vec3(2.0f, 3.0f, 1.0f);
    // A backward play runs from _to to _from: after a quarter y is 3 - 0.25 x 2 = 2.5 and x is 2 -
    // 0.25 = 1.75.
    tween.PlayBackwards();
    Frames(1);
    EXPECT_FLOAT_EQ(element.GetTransform().LocalScale().y, 2.5f);  // lerp(to, from, 0.25)
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 1.75f);
    Frames(3);
    EXPECT_EQ(other.GetTransform().LocalScale(), glm::vec3(1.0f));
}

// On these two types the short forms have no effect, unlike on UIColor and UIScale; they have to
// be started through Play with a direction.
TEST_F(UIEffectTest, PlayForwardOnAlphaAndTransformDoesNothing) {
    UIAlpha& alpha = Alpha(1.0f);
    auto& slide = element.AddComponent<UITransform>();
    alpha.PlayForward();
    alpha.PlayBackwards();
    slide.PlayForward();
    EXPECT_FALSE(alpha._isPlaying);
    EXPECT_FALSE(slide._isPlaying);
}

TEST_F(UIEffectTest, PlayOnStartPlaysTheColourTweensButNotTheTransformTween) {
    SceneObject& other = engine->CreateObject("other");
    auto& alpha = other.AddComponent<UIAlpha>();
    auto& scale = other.AddComponent<UIScale>();
    auto& slide = other.AddComponent<UITransform>();
    // The flag is set through the common base before the first frame, in time for the start step
    // that reads it. The position tween has the field too but does not act on it.
    for (UIEffect* effect : std::vector<UIEffect*>{&alpha, &scale, &slide})
        effect->_playOnStart = true;
    Frames(1);
    EXPECT_TRUE(alpha._isPlaying);
    EXPECT_TRUE(scale._isPlaying);
    EXPECT_FALSE(slide._isPlaying);
}

TEST_F(UIEffectTest, TransformEasesAQuarterOfTheWayAndStaysShortOfTheTarget) {
    auto& slide = element.AddComponent<UITransform>();
    auto& rect = element.AddComponent<RectTransform>();
    slide._rectTransform = rect;
    slide._duration = 1.0f;
    slide._curve = AnimationCurve::Linear(0, 0, 1, 1);
    slide._from = {0, 0, 0};
    slide._to = {100, 0, 0};
    slide.Play(0.0f, true);
    EXPECT_TRUE(slide.IsOnStart());
    EXPECT_EQ(rect.anchoredPosition.x, 0.0f);
    // Two motions combine: the curve moves the target from 0 to 100, and the element closes a
    // quarter of its gap to that target in each of these frames.
    Frames(1);  // target 25, a quarter of the way: 6.25
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 6.25f);
    EXPECT_FALSE(slide.IsOnStart());
    // The targets are 50, 75 and 100. From 6.25 the element goes to 6.25 + 43.75 / 4 = 17.1875,
    // then 31.640625, then 48.73046875, and the play ends there.
    Frames(3);
    EXPECT_FALSE(slide._isPlaying);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 48.73046875f);  // 17.1875, 31.640625, then this
    // The resets place the element exactly, without easing, so this is how the full 100 is
    // reached.
    slide.ResetToEnd();
    EXPECT_TRUE(slide.IsOnEnd());
    EXPECT_EQ(rect.anchoredPosition.x, 100.0f);
    slide.ResetToStart();
    EXPECT_TRUE(slide.IsOnStart());
    EXPECT_EQ(rect.anchoredPosition.x, 0.0f);
}

}  // namespace
}  // namespace gk::test
