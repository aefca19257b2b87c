// The flicker: the wave, the fade-up after loading, and the light going dark at no fuel.
#include <cmath>

#include <gtest/gtest.h>

#include "game/threats/LightFlicker.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

// Runs one flicker on a light frame by frame and checks the brightness it leaves there. The
// constructor puts the light, the flicker and a plain component serving as the shader light on one
// object. Fuel comes in through SetFuel, which can also switch both lights, while currentIntensity
// climbs towards originalIntensity over the frames. The light then shows that intensity times the
// wave times the fuel over 100.
class LightFlickerTest : public NightPartsTest {
protected:
    LightFlickerTest() {
        SceneObject& object = engine->CreateObject("Light");
        light = &object.AddComponent<Light>();
        shader = &object.AddComponent<Component>();
        flicker = &object.AddComponent<LightFlicker>();
        flicker->shaderLight = shader;
        flicker->originalIntensity = 3.0f;
    }
    Light* light = nullptr;
    Component* shader = nullptr;
    LightFlicker* flicker = nullptr;
};

TEST_F(LightFlickerTest, TheWaveIsACloseSineOfTimeAndPhase) {
    struct Case {
        float phase, frequency, amplitude, baseValue;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 1.0f, 0.0f}, {0.3f, 2.0f, 0.25f, 1.0f}, {1.7f, 0.13f, 0.6f, 0.8f}};
    for (const Case& c : cases) {
        flicker->phase = c.phase;
        flicker->frequency = c.frequency;
        flicker->amplitude = c.amplitude;
        flicker->baseValue = c.baseValue;
        for (int frame = 0; frame < 90; ++frame) {
            engine->RunFrame();
            // The phase is added before the frequency multiplies it, so phase 0.3 at frequency 2
            // shifts the wave by 0.6 of a cycle.
            const double x = (engine->time.GameTimeExact() + c.phase) * c.frequency;
            const double exact = std::sin(2.0 * M_PI * x) * c.amplitude + c.baseValue;
            // The tolerance grows with the amplitude, 0.00051 at 0.25, because the wave only has
            // to come close to the true sine.
            ASSERT_NEAR(flicker->EvalWave(), exact, 0.002 * c.amplitude + 1e-5)
                << "frame " << frame;
        }
    }
}

TEST_F(LightFlickerTest, WithoutANightItFadesUpAndFlickersWithTheFuel) {
    flicker->amplitude = 0.5f;
    flicker->baseValue = 1.0f;
    Frames(1);
    EXPECT_FALSE(flicker->game);
    EXPECT_NEAR(flicker->currentIntensity, 0.3f, 1e-5f);  // a tenth of the way up
    flicker->SetFuel(50.0f);
    Frames(60);
    EXPECT_NEAR(flicker->currentIntensity, 3.0f, 0.01f);
    EXPECT_NEAR(light->intensity, flicker->currentIntensity * flicker->EvalWave() * 0.5f, 1e-4f);
}

TEST_F(LightFlickerTest, NoFuelPutsTheLightAndItsShaderLightOutAndFuelBringsThemBack) {
    flicker->SetFuel(0.0f);
    Frames(1);
    EXPECT_FALSE(light->IsEnabled());
    EXPECT_FALSE(shader->IsEnabled());
    flicker->SetFuel(10.0f);
    // No frame runs between SetFuel and this check, so the call itself must enable both.
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_TRUE(shader->IsEnabled());
}

TEST_F(LightFlickerTest, TurnedOffItStopsFollowingTheFuelUntilTurnedOn) {
    flicker->baseValue = 1.0f;
    // No amplitude on a base of 1 holds the wave at 1, which leaves fuel and switching as the
    // influences on the light.
    flicker->amplitude = 0.0f;
    flicker->SetFuel(100.0f);
    Seconds(2.0f);
    flicker->TurnOff(false);
    EXPECT_FALSE(light->IsEnabled());
    flicker->SetFuel(100.0f);
    EXPECT_FALSE(light->IsEnabled());
    flicker->TurnOn();
    EXPECT_TRUE(shader->IsEnabled());
    EXPECT_FALSE(light->IsEnabled());  // the light itself waits for the next fuel
    flicker->SetFuel(100.0f);
    EXPECT_TRUE(light->IsEnabled());
}

TEST_F(LightFlickerTest, TurnOnDuringTheFadeOutStopsIt) {
    flicker->baseValue = 1.0f;
    flicker->amplitude = 0.0f;
    flicker->SetFuel(100.0f);
    Seconds(2.0f);
    flicker->TurnOff(true);
    Seconds(0.5f);
    flicker->TurnOn();
    flicker->SetFuel(100.0f);
    // A fade-out still running would have this further second to pull the light below 3.
    Seconds(1.0f);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_NEAR(light->intensity, 3.0f, 0.01f);
}

TEST_F(LightFlickerTest, APausedNightFreezesIt) {
    auto& night = AddGame();
    auto& other = engine->CreateObject("Other").AddComponent<LightFlicker>();
    other.originalIntensity = 1.0f;
    night.isPaused = true;
    Frames(10);
    // One unpaused frame is enough to lift this above 0, so an exact 0 after ten frames means no
    // step was taken.
    EXPECT_FLOAT_EQ(other.currentIntensity, 0.0f);
    night.isPaused = false;
    Frames(1);
    EXPECT_GT(other.currentIntensity, 0.0f);
}

}  // namespace
}  // namespace gk::test
