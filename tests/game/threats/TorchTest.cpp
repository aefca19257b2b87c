// Torches: the burn and thin air, the fuel bar, the flame, going out, refuelling and gusts.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/threats/Torch.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

class TorchTest : public NightPartsTest {
protected:
    TorchTest() {
        AddGame();
        game->currentOxygen = 100.0f;
        // The parts are assigned to the torch after it is added, yet it reads its flame's original
        // values on creation. Holding the build open until EndBuild lets it find them in place.
        engine->BeginBuild();
        // The last character is the torch's number, 3. It goes into slot 2 of the game's torches
        // below, one less than the number.
        SceneObject& object = engine->CreateObject("Torch3");
        auto& loop = object.AddComponent<AudioSource>();
        loop.clip = NamedClip("fire loop", 2.0f);
        loop.loop = true;
        SceneObject& lightObject = engine->CreateObject("Light", &object.GetTransform());
        light = &lightObject.AddComponent<Light>();
        flicker = &lightObject.AddComponent<LightFlicker>();
        // With no flicker and a base of 1, a fully faded-up light reads 2 x fuel / 100, so 50 fuel
        // gives an intensity of 1.
        flicker->originalIntensity = 2.0f;
        flicker->amplitude = 0.0f;
        flicker->baseValue = 1.0f;  // a steady light: intensity = current x fuel / 100
        flame = &Particles(object, "Flame", 40.0f, 1.5f, 0.8f);
        smoke = &Particles(object, "Smoke", 10.0f, 2.0f, 1.0f);
        ignite = &Particles(object, "Ignite", 10.0f, 0.5f, 0.2f);
        SceneObject& bar = engine->CreateObject("FuelBar", &object.GetTransform());
        auto& group = bar.AddComponent<CanvasGroup>();
        torch = &object.AddComponent<Torch>();
        torch->fireIgnite = NamedClip("ignite");
        torch->fireExtinguish = NamedClip("extinguish");
        torch->myLight = flicker;
        torch->myParticles = flame;
        torch->myParticlesSmoke = smoke;
        torch->myParticlesIgnite = ignite;
        torch->_canvasBarGroup = &group;
        for (int i = 0; i < 4; ++i) {
            auto& segment =
                engine->CreateObject("Segment", &bar.GetTransform()).AddComponent<UiImage>();
            // Segments start unlit, so a lit one in a test was lit by the torch.
            segment.color.a = 0.0f;
            torch->fuelSegments.emplace_back(&segment);
        }
        engine->EndBuild();
        game->torches[2] = torch;
    }

    ParticleSystem& Particles(SceneObject& parent, const char* name, float rate, float lifetime,
                              float size) {
        auto& system =
            engine->CreateObject(name, &parent.GetTransform()).AddComponent<ParticleSystem>();
        // Nothing plays by itself, so IsPlaying tells what the torch has started.
        system.playOnAwake = false;
        system.emissionRate = rate;
        system.startLifetime = lifetime;
        system.startSize = size;
        return system;
    }
    // Fuel as if it had flowed in long ago.
    void Burning(float fuel) {
        // The fuel first waits in `targetFuel` and a tenth of the remainder flows over per frame.
        // Three seconds are 90 frames, which leaves about 0.006 of a pour of 80. With `isGame`
        // false nothing burns meanwhile.
        torch->AddFuel(fuel);
        game->isGame = false;
        Seconds(3.0f);
        torch->fuel += torch->targetFuel;  // the last trickle, so burns read exactly
        torch->targetFuel = 0.0f;
        game->isGame = true;
        // A pour into an empty torch plays the ignite sound and, a second later, the fire loop.
        // Both fall before this line and so stay out of the tests' counts.
        played.clear();
    }
    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (const auto& segment : torch->fuelSegments) alphas.push_back(segment->color.a);
        return alphas;
    }

    Torch* torch = nullptr;
    Light* light = nullptr;
    LightFlicker* flicker = nullptr;
    ParticleSystem* flame = nullptr;
    ParticleSystem* smoke = nullptr;
    ParticleSystem* ignite = nullptr;
};

TEST_F(TorchTest, TakesItsNumberFromTheLastCharacterOfItsNameAndReadsItsFlameOnCreation) {
    EXPECT_EQ(torch->MyID(), 3);
    EXPECT_EQ(torch->MyTransform(), &torch->GetTransform());
    EXPECT_FLOAT_EQ(torch->originalEmissionRate, 40.0f);
    EXPECT_FLOAT_EQ(torch->originalLifetime, 1.5f);
    EXPECT_FLOAT_EQ(torch->originalSize, 0.8f);
    // The fixture assigns neither the audio source nor the game, so the torch has to find both
    // itself.
    EXPECT_EQ(torch->myAudio.Get(), torch->GetComponent<AudioSource>());
    EXPECT_EQ(torch->game.Get(), game);

    // The last character is no digit, which gives the number 0. This torch is also created with
    // none of its parts assigned.
    auto& unnumbered = engine->CreateObject("TorchX").AddComponent<Torch>();
    EXPECT_EQ(unnumbered.MyID(), 0);
}

TEST_F(TorchTest, TorchBurnsFasterInThinAir) {
    struct Case {
        float oxygen;
        float expectedBurn;  // per second: consumption 1, extra 0.5..2 below 30 oxygen
    };
    // Below 30 the extra burn is 0.5 + 1.5 x (30 - oxygen) / 30. At 15 that is 0.5 + 0.75, a burn
    // of 2.25 in total. The rate jumps at the threshold, from 1 at 30 to 1.55 at 29.
    const Case cases[] = {
        {100.0f, 1.0f},  // plenty of air
        {30.0f, 1.0f},   // at the threshold: no extra burn
        {29.0f, 1.0f + 0.5f + 1.5f * (1.0f / 30.0f)},
        {15.0f, 1.0f + 0.5f + 1.5f * 0.5f},
        {0.0f, 1.0f + 2.0f},  // no air: the whole maximum
    };
    torch->fuelConsumption = 1.0f;
    for (const Case& c : cases) {
        Burning(80.0f);
        game->currentOxygen = c.oxygen;
        const float before = torch->fuel;
        // Thirty frames are one second, so the difference in fuel is the rate itself.
        Frames(30);
        EXPECT_NEAR(before - torch->fuel, c.expectedBurn, 1e-3f) << "oxygen " << c.oxygen;
        // A new pour adds to what is left: about 79 and 80 would make 159, and the cut to the
        // capacity of 100 would then count as burn.
        torch->fuel = 0.0f;
        torch->targetFuel = 0.0f;
    }
}

TEST_F(TorchTest, FuelAddedBeforeTheNightRunsEasesInUnburntAndIsCutToTheCapacityOnceItRuns) {
    torch->fuelConsumption = 1.0f;
    game->isGame = false;
    torch->AddFuel(150.0f);
    EXPECT_FLOAT_EQ(torch->GetFuel(), 150.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(torch->fuel, 15.0f);  // a tenth flows in per frame
    // 15 has arrived and 135 is still to come; GetFuel counts both, so its reading does not change
    // while the fuel flows.
    EXPECT_FLOAT_EQ(torch->GetFuel(), 150.0f);
    Frames(90);
    EXPECT_GT(torch->fuel, 149.0f);
    EXPECT_GT(torch->GetFuel(), torch->fuelCapacity);
    game->isGame = true;
    Frames(1);
    EXPECT_LE(torch->fuel, 100.0f);
    // A frame's burn is 1/30, about 0.033, so cutting first and burning afterwards would leave
    // about 99.967 and miss this tolerance.
    EXPECT_NEAR(torch->fuel, 100.0f, 1e-3f);
}

TEST_F(TorchTest, ATorchThatBurntOutReadsExactlyNothingOnceTheLastTrickleHasFlowed) {
    torch->fuelConsumption = 5.0f;
    torch->AddFuel(10.0f);
    Seconds(40.0f);  // long past the pour's eased tail
    // Taking a tenth of the remainder each frame only approaches zero on paper. The comparisons
    // are exact to catch a trickle that does not end.
    EXPECT_EQ(torch->fuel, 0.0f);
    EXPECT_EQ(torch->targetFuel, 0.0f);
    EXPECT_EQ(torch->GetFuel(), 0.0f);
}

TEST_F(TorchTest, TheFuelBarLightsASegmentForEveryQuarterStrictlyExceeded) {
    struct Case {
        float fuel;
        std::vector<float> alphas;
    };
    // Segment i, counted from 0, lights when the fuel is above i x 25: 25 lights just the first,
    // 25.01 the second as well.
    const Case cases[] = {
        {0.0f, {0, 0, 0, 0}},   {0.01f, {1, 0, 0, 0}}, {25.0f, {1, 0, 0, 0}},
        {25.01f, {1, 1, 0, 0}}, {75.0f, {1, 1, 1, 0}}, {100.0f, {1, 1, 1, 1}},
    };
    game->isGame = false;
    for (const Case& c : cases) {
        // Hidden first, so that the SetActive(true) below is a new showing, which sets the
        // segments without a fade. The fuel is written directly to skip the pour.
        torch->SetActive(false);
        for (const auto& segment : torch->fuelSegments) segment->color.a = 0.0f;
        torch->fuel = c.fuel;
        torch->SetActive(true);  // shown at once
        EXPECT_EQ(Alphas(), c.alphas) << "fuel " << c.fuel;
        EXPECT_TRUE(torch->_canvasBarGroup->GetGameObject().ActiveSelf());
    }
    torch->SetActive(false);
    EXPECT_FALSE(torch->_canvasBarGroup->GetGameObject().ActiveSelf());
}

TEST_F(TorchTest, WhileShownTheBarFadesSegmentsOverAQuarterOfASecond) {
    game->isGame = false;
    torch->fuel = 60.0f;
    torch->SetActive(true);
    // 60 is above 0, 25 and 50 but not 75, so three segments are lit. At 30 the third loses its
    // reason to be lit and fades.
    ASSERT_EQ(Alphas(), (std::vector<float>{1, 1, 1, 0}));
    torch->fuel = 30.0f;
    Frames(4);  // the fade starts on the first frame and has run three frames of 7.5
    const float fading = torch->fuelSegments[2]->color.a;
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    EXPECT_FLOAT_EQ(torch->fuelSegments[1]->color.a, 1.0f);
    // Ten frames have passed in all, more than the 7.5 of the fade, so the alpha has reached 0
    // exactly.
    Frames(6);
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 1, 0, 0}));
}

TEST_F(TorchTest, TheFlameShrinksWithTheFuelDownToItsFloors) {
    Burning(100.0f);
    // Keeps the fuel from burning, so each frame shows the flame for exactly the fuel written
    // before it.
    game->isGame = false;
    Frames(1);
    EXPECT_TRUE(flame->IsPlaying());
    EXPECT_FLOAT_EQ(flame->emissionRate, 40.0f);
    torch->fuel = 50.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(flame->emissionRate, 20.0f);
    EXPECT_FLOAT_EQ(flame->startLifetime, 0.75f);
    EXPECT_FLOAT_EQ(flame->startSize, 0.4f);
    // A hundredth of the originals would be 0.4, 0.015 and 0.008, all below the floors. The size
    // of 0.4 was already at its floor with 50 fuel.
    torch->fuel = 1.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(flame->emissionRate, 5.0f);  // absolute floors, not fractions
    EXPECT_FLOAT_EQ(flame->startLifetime, 0.7f);
    EXPECT_FLOAT_EQ(flame->startSize, 0.4f);
}

TEST_F(TorchTest, TheLightFollowsTheFuelOverAHundred) {
    Burning(50.0f);
    game->isGame = false;
    Seconds(3.0f);  // the light has faded up to its full intensity
    EXPECT_NEAR(light->intensity, 2.0f * 0.5f, 1e-3f);
    torch->fuelCapacity = 200.0f;
    torch->AddFuel(150.0f);
    Seconds(3.0f);
    // The fuel is divided by 100 and not by the capacity: 200 / 200 would give an intensity of 2
    // here instead of 4.
    EXPECT_NEAR(light->intensity, 2.0f * 2.0f, 1e-2f);  // brighter than full at 200 fuel
}

TEST_F(TorchTest, GoingOutPlaysSmokeAndTheHissOnceAndStopsTheFireLoop) {
    Burning(2.0f);
    // Started by hand, so that there is a playing loop for the torch to stop.
    torch->myAudio->Play();
    torch->fuelConsumption = 10.0f;
    // 2 fuel at 10 a second is gone after 0.2 s, so the rest of the second shows what an empty
    // torch does.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(torch->fuel, 0.0f);
    EXPECT_TRUE(torch->smokePlayed);
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_FALSE(flame->IsPlaying());
    EXPECT_FALSE(torch->myAudio->IsPlaying());
    Seconds(2.0f);
    // Two more seconds without fuel add no second hiss.
    EXPECT_EQ(Plays("extinguish"), 1);
    EXPECT_FALSE(light->IsEnabled());

    // Darkening a dead torch (the player left its tunnel) hisses again on the next frame.
    torch->TurnOff(false);
    Frames(2);
    EXPECT_EQ(Plays("extinguish"), 2);
}

TEST_F(TorchTest, RefuellingPlaysTheIgniteOnlyForARelightAndRestartsTheFireLoopASecondLater) {
    struct Case {
        const char* state;
        float fuel;
        bool blownOut;
        bool relight;
    };
    const Case cases[] = {
        {"empty", 0.0f, false, true},
        {"burning", 40.0f, false, false},
        {"blown out", 40.0f, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty, unblown torch; fuel or wind left by the one before would
        // change whether the pour is a relight.
        torch->fuel = 0.0f;
        torch->targetFuel = 0.0f;
        torch->isWinded = false;
        if (c.fuel > 0.0f) Burning(c.fuel);
        if (c.blownOut) torch->TurnOff(true);
        Frames(2);
        // Burning pours into an empty torch and so starts these particles itself. Stopping them
        // ties the IsPlaying below to the pour under test.
        ignite->Stop(true, true);
        played.clear();

        torch->AddFuel(20.0f);
        EXPECT_EQ(Plays("ignite"), c.relight ? 1 : 0) << c.state;
        EXPECT_EQ(ignite->IsPlaying(), c.relight) << c.state;
        EXPECT_FALSE(torch->IsWinded());
        Frames(27);  // 0.9 s
        EXPECT_EQ(Plays("fire loop"), 0) << c.state;
        // 27 + 6 frames are 1.1 s, just past the second after which the loop restarts.
        Frames(6);
        EXPECT_EQ(Plays("fire loop"), c.relight ? 1 : 0) << c.state;
        EXPECT_EQ(Plays("ignite"), c.relight ? 1 : 0) << c.state;
        EXPECT_TRUE(flame->IsPlaying()) << c.state;
    }
}

TEST_F(TorchTest, BlownOutByAGustItFadesOutAndStaysDarkUntilRefuelled) {
    Burning(80.0f);
    // Lets the light finish fading up, so that `lit` is its steady value.
    Seconds(3.0f);
    ASSERT_TRUE(light->IsEnabled());
    const float lit = light->intensity;
    torch->TurnOff(true);
    EXPECT_TRUE(torch->IsWinded());
    Seconds(0.5f);
    EXPECT_TRUE(light->IsEnabled());
    // The fade takes a second: after half of it the light is near half of `lit`, hence the band
    // from 0.4 to 0.6, and after 1.1 s it is switched off.
    EXPECT_LT(light->intensity, lit * 0.6f);
    EXPECT_GT(light->intensity, lit * 0.4f);
    Seconds(0.6f);
    EXPECT_FALSE(light->IsEnabled());
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_EQ(Plays("extinguish"), 1);

    // TurnOn does not undo a gust. It takes new fuel, and 5 is enough, since the torch still had
    // some of its own.
    torch->TurnOn();
    Seconds(1.0f);
    EXPECT_FALSE(light->IsEnabled());
    EXPECT_TRUE(torch->IsWinded());
    EXPECT_GT(torch->fuel, 0.0f);  // the fuel was not what put it out

    torch->AddFuel(5.0f);
    Frames(1);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_FALSE(torch->IsWinded());
}

TEST_F(TorchTest, DarkenedByTheRoomItKeepsBurningAndComesBackOnTurnOn) {
    Burning(80.0f);
    torch->fuelConsumption = 1.0f;
    Seconds(3.0f);
    torch->TurnOff(false);
    EXPECT_FALSE(light->IsEnabled());  // at once, no fade
    const float before = torch->fuel;
    Seconds(1.0f);
    EXPECT_LT(torch->fuel, before);
    // TurnOff(false) takes away the light alone; the flame and the burn go on, so the torch comes
    // back with less fuel.
    EXPECT_TRUE(flame->IsPlaying());
    torch->TurnOn();
    Frames(1);
    EXPECT_TRUE(light->IsEnabled());
}

TEST_F(TorchTest, NothingMovesWhileTheNightIsPaused) {
    torch->fuelConsumption = 1.0f;
    torch->AddFuel(50.0f);
    game->isPaused = true;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(torch->fuel, 0.0f);
    // The pour waits whole in `targetFuel` during the pause, and the first frame after it lets
    // fuel through again.
    EXPECT_FLOAT_EQ(torch->targetFuel, 50.0f);
    EXPECT_FLOAT_EQ(flicker->currentIntensity, 0.0f);
    game->isPaused = false;
    Frames(1);
    EXPECT_GT(torch->fuel, 0.0f);
}

}  // namespace
}  // namespace gk::test
