// Animator states, timing, end events and tracks in headless scenes.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/math/Rotation.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Frames of 1/30 s; helpers speak in frames so times stay exact.
class AnimatorTest : public EngineTest {
protected:
    // Built after the base class's engine and destroyed before it, since it holds on to that
    // engine.
    AnimatorSystem animators{*engine};
    // Only a reference: the object belongs to the engine.
    SceneObject& door = engine->CreateObject("Door");

    // Slides x from `from` to `to` over `seconds`.
    static std::shared_ptr<AnimationClip> Slide(float from, float to, float seconds,
                                                bool loop = false) {
        auto clip = std::make_shared<AnimationClip>();
        clip->loop = loop;
        // The track's path stays empty, which means the animator's own object. Slide(0, 10, 1)
        // gives x = 5 at half a second.
        Vector3Track track;
        track.x = AnimationCurve::Linear(0, from, seconds, to);
        clip->positions.push_back(track);
        return clip;
    }
    float X() const { return door.GetTransform().LocalPosition().x; }
};

TEST_F(AnimatorTest, PlaysStatesByNameAndHashAtTheNextEvaluation) {
    auto& animator = door.AddComponent<Animator>();
    animator.AddState("Open", Slide(0, 10, 1));
    animator.AddState("Close", Slide(10, 0, 1));
    // -5 lies outside the 0 to 10 that the clips cover, so a pose applied too early would show.
    door.GetTransform().SetLocalPosition({-5, 0, 0});

    animator.Play("Open");
    EXPECT_EQ(X(), -5.0f) << "nothing happens before the next evaluation";
    EXPECT_TRUE(animator.IsPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the first evaluation poses the start";
    // The first frame after Play only poses the start, so time moves from the second on. These 15
    // frames are 15/30 = 0.5 s of a 1 s clip, and x = 10 * 0.5 = 5.
    Frames(15);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);

    // Starts on layer 0 a quarter of the way in. Close runs from 10 down to 0, so its first pose
    // is 10 - 2.5 = 7.5, not 10.
    animator.Play(Animator::StringToHash("Close"), 0, 0.25f);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    auto info = animator.GetCurrentStateInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->IsName("Close"));
    EXPECT_FALSE(info->IsName("Open"));

    // An unknown state changes nothing.
    animator.Play("Slam");
    // Close goes on from 0.25 by 3/30 to 0.35, so x = 10 - 3.5 = 6.5. A restart or a stop would
    // give another number.
    Frames(3);
    EXPECT_TRUE(animator.GetCurrentStateInfo()->IsName("Close"));
    EXPECT_NEAR(X(), 6.5f, 1e-4f);
}

TEST_F(AnimatorTest, StateLengthAndProgressFollowTheSpeeds) {
    struct Case {
        float animatorSpeed;
        float stateSpeed;
        float timeScale;
        float length;           // seconds of the state at these speeds
        float afterHalfSecond;  // normalised time after 15 frames
    };
    // Length is the clip's 2 s divided by both speeds, and the time scale does not enter into it.
    // The last row has 2 / (2 * 2) = 0.5 s. Its half second of real time counts as 0.25 s at scale
    // 0.5, and 0.25 / 0.5 = 0.5 of the state.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 2.0f, 0.25f},
        {2.0f, 1.0f, 1.0f, 1.0f, 0.5f},
        {1.0f, 0.5f, 1.0f, 4.0f, 0.125f},
        {2.0f, 2.0f, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        SceneObject& object = engine->CreateObject("Lever");
        auto& animator = object.AddComponent<Animator>();
        animator.speed = c.animatorSpeed;
        // AddState returns the stored state, so the speed set here is the one that plays.
        animator.AddState("Pull", Slide(0, 1, 2)).speed = c.stateSpeed;
        animator.Play("Pull");
        // The length can be read straight after Play, before any frame has evaluated the state.
        EXPECT_FLOAT_EQ(animator.CurrentStateLength(), c.length);
        engine->time.SetTimeScale(c.timeScale);
        // One frame to pose the start, then the 15 that make half a second.
        Frames(16);
        EXPECT_NEAR(animator.NormalizedTime(), c.afterHalfSecond, 1e-4f);
        engine->time.SetTimeScale(1.0f);
    }
}

TEST_F(AnimatorTest, ClampedClipEndsOnceAndHoldsWhileALoopEndsEveryPass) {
    auto& animator = door.AddComponent<Animator>();
    int openEnds = 0;
    int swingEnds = 0;
    std::vector<std::string> ended;
    animator.AddState("Open", Slide(0, 10, 1)).onEnd = [&openEnds] { ++openEnds; };
    animator.AddState("Swing", Slide(0, 1, 1, true)).onEnd = [&swingEnds] { ++swingEnds; };
    // This hook hears the end of every state of the animator, beside each state's own onEnd, and
    // records the order.
    animator.onStateEnd = [&ended](const std::string& state) { ended.push_back(state); };

    animator.Play("Open");
    // The start pose and 29 steps reach 29/30 s, just short of the end. The next frame lands on 1
    // s and ends the clip.
    Frames(30);
    EXPECT_EQ(openEnds, 0);
    Frames(1);
    EXPECT_EQ(openEnds, 1);
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_FLOAT_EQ(X(), 10.0f);
    // A second more in the finished state must neither end it again nor move x from 10.
    Frames(30);
    EXPECT_EQ(openEnds, 1);
    EXPECT_FLOAT_EQ(X(), 10.0f);

    animator.Play("Swing");
    Frames(1 + 75);  // 2.5 s
    // The loop passes its end at 1 s and 2 s. Normalised time keeps counting whole passes, so it
    // reads 2.5, while the pose comes from the half pass left over.
    EXPECT_EQ(swingEnds, 2);
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
    EXPECT_NEAR(animator.NormalizedTime(), 2.5f, 1e-3f);
    EXPECT_THAT(ended, ::testing::ElementsAre("Open", "Swing", "Swing"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndGoesOnWhenEnabled) {
    auto& animator = door.AddComponent<Animator>();
    animator.AddState("Open", Slide(0, 10, 1));
    animator.Play("Open");
    Frames(16);
    ASSERT_NEAR(X(), 5.0f, 1e-4f);

    animator.SetEnabled(false);
    // Had time gone on while disabled, these 30 frames would have carried the clip past its end.
    Frames(30);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);

    animator.SetEnabled(true);
    // 15 frames are enough here, not 16: enabling again does not spend a frame on the start pose,
    // so 0.5 + 15/30 reaches the end.
    Frames(15);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(AnimatorTest, TracksDriveRotationScaleFloatsAndActiveFlags) {
    SceneObject& lid = engine->CreateObject("Lid", &door.GetTransform());
    SceneObject& glow = engine->CreateObject("Glow", &lid.GetTransform());
    // No value of the curve is negative, so -1 would show that the setter was never called.
    float alpha = -1.0f;

    auto clip = std::make_shared<AnimationClip>();
    RotationTrack euler;
    euler.path = "Lid";
    // With no mode set the curves are angles in degrees, so a quarter of the way in y is 22.5.
    euler.y = AnimationCurve::Linear(0, 0, 1, 90);
    clip->rotations.push_back(euler);
    RotationTrack quaternion;  // the door itself, from no turn to a half turn about z
    quaternion.mode = RotationTrack::Mode::Quaternion;
    quaternion.w = AnimationCurve::Linear(0, 1, 1, 0);
    quaternion.z = AnimationCurve::Linear(0, 0, 1, 1);
    clip->rotations.push_back(quaternion);
    Vector3Track scale;
    scale.path = "Lid";
    scale.x = scale.y = scale.z = AnimationCurve::Linear(0, 1, 1, 2);
    clip->scales.push_back(scale);
    clip->floats.push_back(
        {"alpha", AnimationCurve::Linear(0, 1, 1, 0), [&alpha](float a) { alpha = a; }});
    ActiveTrack active;
    active.path = "Lid/Glow";
    // Constant keys hold their value until the next key, so the flag is on up to 0.5 and off from
    // there. A line between them would read 0.5 at 0.25.
    active.curve = AnimationCurve(
        {{0, 1, 0, 0, TangentMode::Constant}, {0.5f, 0, 0, 0, TangentMode::Constant}});
    clip->actives.push_back(active);
    // The active track's last key is at 0.5, but the length follows the tracks that run to 1.
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);

    auto& animator = door.AddComponent<Animator>();
    animator.AddState("Reveal", clip);
    animator.Play("Reveal", 0, 0.25f);
    Frames(1);
    EXPECT_LT(Angle(lid.GetTransform().LocalRotation(), Euler(0, 22.5f, 0)), 0.01f);
    EXPECT_NEAR(lid.GetTransform().LocalScale().x, 1.25f, 1e-5f);
    EXPECT_NEAR(alpha, 0.75f, 1e-5f);
    EXPECT_TRUE(glow.ActiveSelf());
    // The parts are blended one by one and then normalised. (0.75, 0, 0, 0.25) comes to a turn of
    // about 36.9 degrees, not the 45 that an even turn would give. glm takes w first.
    glm::quat expected = glm::normalize(glm::quat(0.75f, 0, 0, 0.25f));
    EXPECT_LT(Angle(door.GetTransform().LocalRotation(), expected), 0.01f);

    animator.Play("Reveal", 0, 0.75f);
    Frames(1);
    EXPECT_FALSE(glow.ActiveSelf());
    EXPECT_NEAR(alpha, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, LayersPlayTheirOwnStates) {
    auto& animator = door.AddComponent<Animator>();
    animator.AddState("Slide", Slide(0, 10, 1));
    auto bob = std::make_shared<AnimationClip>();
    Vector3Track scale;
    scale.x = scale.y = scale.z = AnimationCurve::Linear(0, 1, 1, 3);
    bob->scales.push_back(scale);
    // The last argument puts Bob on layer 1, and adding it there is what makes the layer count 2.
    animator.AddState("Bob", bob, 1);
    EXPECT_EQ(animator.LayerCount(), 2);

    animator.Play("Slide");
    animator.Play("Bob");  // found on layer 1
    // Half a second on both layers: x = 10 * 0.5 = 5 and scale = 1 + 2 * 0.5 = 2, neither layer
    // holding the other back.
    Frames(16);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_NEAR(door.GetTransform().LocalScale().y, 2.0f, 1e-4f);
    EXPECT_TRUE(animator.IsPlaying(0));
    EXPECT_TRUE(animator.IsPlaying(1));
}

TEST_F(AnimatorTest, SceneReplaceLeavesNoAnimatorsBehind) {
    const int before = animators.AnimatorCount();
    engine->scenes.Register(0, "Menu", [](Engine& e) {
        for (int i = 0; i < 5; ++i) {
            auto& animator = e.CreateObject("Sign " + std::to_string(i)).AddComponent<Animator>();
            animator.AddState("Flicker", Slide(0, 1, 1, true));
            animator.Play("Flicker");
        }
    });
    engine->scenes.Register(1, "Empty", [](Engine&) {});
    // The second round starts from what the first left, so an animator that outlived its scene
    // would raise the count.
    for (int round = 0; round < 2; ++round) {
        engine->scenes.LoadNow(0);
        Frames(3);
        EXPECT_EQ(animators.AnimatorCount(), before + 5);
        // LoadScene is given a frame to take effect before the count is read, unlike LoadNow
        // above.
        engine->scenes.LoadScene(1);
        Frames(1);
        EXPECT_EQ(animators.AnimatorCount(), before);
    }
}

}  // namespace
}  // namespace gk::test
