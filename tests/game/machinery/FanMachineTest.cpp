// The vent fans: spin and hum follow the fan power; clicks on start and stop; overload sparks.
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "game/machinery/FanMachine.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

class FanMachineTest : public NightPartsTest {
protected:
    FanMachineTest() {
        // With a maximum of 10, the powers used in the tests read easily as shares: 5 is half.
        AddGame().powerFanMax = 10.0f;
        SceneObject& object = engine->CreateObject("Fans");
        fans = &object.AddComponent<FanMachine>();
        fans->fan1 = &engine->CreateObject("Rotor1", &object.GetTransform()).GetTransform();
        fans->fan2 = &engine->CreateObject("Rotor2", &object.GetTransform()).GetTransform();
        // Only the first rotor is tilted. The second keeps its default rotation, so the tests
        // cover the spin about a rotor's own axis in both poses.
        fans->fan1->SetLocalEulerAngles(
            {90.0f, 0.0f, 0.0f});  // a rotor standing up: its axis is its own up
        fans->fan1MaxSpeed = 90.0f;
        fans->fan2MaxSpeed = 180.0f;
        auto& hum = engine->CreateObject("Hum", &object.GetTransform()).AddComponent<AudioSource>();
        hum.clip = NamedClip("hum", 2.0f);
        hum.loop = true;
        hum.playOnAwake = false;
        fans->myLoopAudio = &hum;
        auto& clicks =
            engine->CreateObject("Clicks", &object.GetTransform()).AddComponent<AudioSource>();
        clicks.playOnAwake = false;
        fans->myClickAudio = &clicks;
        auto& sparks =
            engine->CreateObject("Sparks", &object.GetTransform()).AddComponent<ParticleSystem>();
        sparks.playOnAwake = false;
        fans->mySparkParticleSystem = &sparks;
        fans->fanStartClip = NamedClip("start");
        fans->fanStopClip = NamedClip("stop");
        fans->fanOverloadClip = NamedClip("overload");
        // Runs one frame with everything wired up, before any test calls the fans.
        Frames(1);
    }
    // Degrees the rotor turned about its own up axis since the given rotation.
    static float Turned(const Transform& rotor, glm::quat before) {
        // Multiplying by the inverse on the left gives the turn in the rotor's own frame, so y is
        // its own up axis however it is tilted. The angle comes without a sign; an axis pointing
        // down means a turn the other way, hence the flip below.
        const glm::quat delta = glm::inverse(before) * rotor.LocalRotation();
        const float angle = glm::degrees(glm::angle(delta));
        const glm::vec3 axis = glm::axis(delta);
        return axis.y < 0.0f ? -angle : angle;
    }
    FanMachine* fans = nullptr;
};

TEST_F(FanMachineTest, SpinAndHumPitchFollowTheFanPower) {
    struct Case {
        float power;
        float pitch;
        float share;  // of the top spin rate
    };
    // The expected values fit a pitch of 0.3 + 0.7 s and a rate of 0.2 + 0.8 s, where s is power
    // over maximum. Half power gives 0.3 + 0.35 = 0.65 and 0.2 + 0.4 = 0.6.
    const Case cases[] = {
        {10.0f, 1.0f, 1.0f},           // full power
        {5.0f, 0.65f, 0.6f},           // half
        {0.001f, 0.30007f, 0.20008f},  // a breath above nothing: a fifth of the top rate
    };
    for (const Case& c : cases) {
        Frames(1);
        // The rotations are taken right before the call and read right after it, with no frame
        // between, so the measured turn is that of a single update.
        const glm::quat one = fans->fan1->LocalRotation();
        const glm::quat two = fans->fan2->LocalRotation();
        fans->UpdateFans(c.power);
        EXPECT_NEAR(fans->myLoopAudio->pitch, c.pitch, 1e-4f) << c.power;
        EXPECT_NEAR(Turned(*fans->fan1, one), c.share * 90.0f * kFrame, 1e-3f) << c.power;
        EXPECT_NEAR(Turned(*fans->fan2, two), c.share * 180.0f * kFrame, 1e-3f) << c.power;
    }
}

TEST_F(FanMachineTest, TheFirstPowerClicksAtOnceTurnsTheRotorsAndStartsTheHumATenthLater) {
    const glm::quat before = fans->fan1->LocalRotation();
    fans->UpdateFans(2.0f);
    EXPECT_TRUE(fans->isFansRunning);
    EXPECT_EQ(fans->myClickAudio->clip->name, "start");
    EXPECT_NE(Turned(*fans->fan1, before), 0.0f);
    // Two frames are enough for the click to be counted but too few for the delayed hum; two more
    // bring it in.
    Frames(2);
    EXPECT_EQ(Plays("start"), 1);
    EXPECT_EQ(Plays("hum"), 0);
    Frames(2);
    EXPECT_EQ(Plays("hum"), 1);

    fans->UpdateFans(2.0f);  // still running: no second click
    Frames(1);
    EXPECT_EQ(Plays("start"), 1);
}

TEST_F(FanMachineTest, NoPowerStopsRunningFansWithAClickAndDoesNothingToStoppedOnes) {
    const glm::quat before = fans->fan1->LocalRotation();
    fans->UpdateFans(0.0f);
    Frames(1);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(fans->fan1->LocalRotation(), before);

    fans->UpdateFans(4.0f);
    // Gives the delayed hum time to start, so that finding it silent after the stop means
    // something.
    Frames(5);
    fans->UpdateFans(0.0f);
    EXPECT_FALSE(fans->isFansRunning);
    EXPECT_FALSE(fans->myLoopAudio->IsPlaying());
    const glm::quat stopped = fans->fan1->LocalRotation();
    // A second call without power must neither turn the rotors nor click again, which the single
    // stop counted below confirms.
    fans->UpdateFans(0.0f);
    EXPECT_EQ(fans->fan1->LocalRotation(), stopped);
    Frames(1);
    EXPECT_EQ(Plays("stop"), 1);
}

TEST_F(FanMachineTest, AnOverloadEmitsThirtySparksWithACrackleAndLeavesTheFansRunning) {
    fans->UpdateFans(4.0f);
    fans->Overcharged();
    // Counted before any frame runs, so no spark has had time to die.
    EXPECT_EQ(fans->mySparkParticleSystem->ParticleCount(), 30);
    EXPECT_TRUE(fans->isFansRunning);
    Frames(1);
    EXPECT_EQ(Plays("overload"), 1);
    EXPECT_EQ(fans->myClickAudio->clip->name, "start");  // a one-shot over the click
}

}  // namespace
}  // namespace gk::test
