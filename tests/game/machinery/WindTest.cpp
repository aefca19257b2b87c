// The gusts: how often they come, the tunnel they pick, what they dim and stir, the torch they
// blow out, the wind zones they switch, and the menu's gusts without a night.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "game/machinery/Wind.h"
#include "game/machinery/WindzoneController.h"
#include "game/threats/LightFlicker.h"
#include "game/threats/Torch.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

// Builds four tunnels, each with a torch, light, dust and pivots, and one Wind joined to them all.
// Index i means the same tunnel in each per-tunnel list, so the tunnel found through its light
// also selects its torch and pivots.
class WindTest : public NightPartsTest {
protected:
    static constexpr int kTunnels = 4;

    void Build(bool withGame, float gustClipSeconds = 6.0f) {
        // A fixed seed makes the random choices repeat from run to run, and each Build starts the
        // sequence again.
        engine->random.InitState(7);
        if (withGame) AddGame();
        engine->BeginBuild();
        SceneObject& root = engine->CreateObject("Wind");
        for (int i = 0; i < kTunnels; ++i) {
            SceneObject& tunnel = engine->CreateObject("Tunnel" + std::to_string(i + 1));
            tunnel.GetTransform().SetPosition({10.0f * (i + 1), 0.0f, 0.0f});
            pivots.push_back(
                &engine->CreateObject("WindPivot", &tunnel.GetTransform()).GetTransform());
            emitterPivots.push_back(
                &engine->CreateObject("EmitterPivot", &tunnel.GetTransform()).GetTransform());
            SceneObject& torchObject =
                engine->CreateObject("Torch" + std::to_string(i + 1), &tunnel.GetTransform());
            auto& light = torchObject.AddComponent<Light>();
            auto& flicker = torchObject.AddComponent<LightFlicker>();
            // The light at rest. DimmedTunnel and the tests compare with this 1.5, so they must
            // change together.
            flicker.originalIntensity = 1.5f;
            auto& stir =
                engine->CreateObject("Dust", &tunnel.GetTransform()).AddComponent<ParticleSystem>();
            stir.emissionRate = 0.5f;
            auto& torch = torchObject.AddComponent<Torch>();
            torch.myLight = &flicker;
            torch.fuel = 80.0f;
            (void)light;
            lights.push_back(&flicker);
            dust.push_back(&stir);
            torches.push_back(&torch);
            if (withGame) game->torches[i] = &torch;
        }
        for (int z = 0; z < 3; ++z) {
            SceneObject& zoneObject = engine->CreateObject("Zone" + std::to_string(z));
            zoneObject.AddComponent<WindZone>();
            // Each zone gets a different strength, 1, 2 and 3, so a zone that carries another's
            // settings can be recognised.
            zoneObject.AddComponent<WindzoneController>().windMain = 1.0f + z;
            zoneObject.SetActive(false);
            zones.push_back(&zoneObject);
        }
        emitter = &engine->CreateObject("Gust").AddComponent<ParticleSystem>();
        emitter->playOnAwake = false;
        emitterChild = &engine->CreateObject("GustDust", &emitter->GetTransform())
                            .AddComponent<ParticleSystem>();
        emitterChild->playOnAwake = false;
        auto& sound = root.AddComponent<AudioSource>();
        sound.clip = NamedClip("gust", gustClipSeconds);
        sound.playOnAwake = false;
        wind = &root.AddComponent<Wind>();
        for (auto* zone : zones) wind->windZones.emplace_back(zone);
        wind->windEmmiter = emitter;
        for (int i = 0; i < kTunnels; ++i) {
            wind->affectedPS.emplace_back(dust[i]);
            wind->affectedLF.emplace_back(lights[i]);
            wind->affectedTorches.emplace_back(torches[i]);
            wind->windPivots.emplace_back(pivots[i]);
            wind->emmiterPivots.emplace_back(emitterPivots[i]);
        }
        wind->myAudio = &sound;
        engine->EndBuild();
        Frames(1);
    }
    // Starts a gust directly, past the timer and the chance. Its first part runs within this call,
    // so sound and emitter can be checked before any frame.
    void Gust() { wind->StartRoutine(wind->WindUpdate()); }
    int ActiveZones() const {
        int active = 0;
        for (auto* zone : zones) active += zone->ActiveSelf() ? 1 : 0;
        return active;
    }
    // The tunnel whose light is dimmed most (-1 when none is).
    int DimmedTunnel() const {
        int dimmed = -1;
        // Starts slightly below the resting 1.5 so that rounding does not count as dimming. With
        // lights at 1.5, 0.7, 1.5 and 1.5 the result is 1.
        float lowest = 1.5f - 1e-4f;
        for (int i = 0; i < kTunnels; ++i) {
            if (lights[i]->originalIntensity < lowest) {
                lowest = lights[i]->originalIntensity;
                dimmed = i;
            }
        }
        return dimmed;
    }
    int BlownOut() const {
        int count = 0;
        for (auto* torch : torches) count += torch->IsWinded() ? 1 : 0;
        return count;
    }
    // Runs frames and counts the gust checks (the timer going back to 0).
    int RunCountingChecks(int frames) {
        int checks = 0;
        for (int f = 0; f < frames; ++f) {
            const float before = wind->timer;
            engine->RunFrame();
            // The timer grows until a check sets it back, so a value lower than before the frame
            // marks one check.
            if (wind->timer < before) ++checks;
        }
        return checks;
    }

    std::vector<Transform*> pivots, emitterPivots;
    std::vector<LightFlicker*> lights;
    std::vector<ParticleSystem*> dust;
    std::vector<Torch*> torches;
    std::vector<SceneObject*> zones;
    ParticleSystem* emitter = nullptr;
    ParticleSystem* emitterChild = nullptr;
    Wind* wind = nullptr;
};

TEST_F(WindTest, AGustDimsStirsAndThenBlowsOutTheTorchOfItsTunnel) {
    Build(true);
    wind->isActive = false;  // only the gust started here
    Gust();
    EXPECT_TRUE(emitter->IsPlaying());
    EXPECT_TRUE(emitterChild->IsPlaying());
    EXPECT_EQ(Plays("gust"), 1);
    // Halfway through the gust the light must be below half its 1.5 and the dust above twice its
    // 0.5, while the torch still burns. It is blown out only when the three seconds are over.
    Seconds(1.5f);
    const int tunnel = DimmedTunnel();
    ASSERT_GE(tunnel, 0);
    EXPECT_LT(lights[tunnel]->originalIntensity, 0.75f);
    EXPECT_GT(dust[tunnel]->emissionRate, 1.0f);
    EXPECT_EQ(&emitter->GetTransform().GetParent()->GetGameObject(),
              &emitterPivots[tunnel]->GetGameObject());
    for (auto* zone : zones) EXPECT_EQ(zone->GetTransform().GetParent(), pivots[tunnel]);
    EXPECT_EQ(BlownOut(), 0);

    Seconds(1.6f);  // the gust has blown its three seconds
    EXPECT_TRUE(torches[tunnel]->IsWinded());
    EXPECT_EQ(BlownOut(), 1);
    EXPECT_FLOAT_EQ(lights[tunnel]->originalIntensity, 1.5f);
    EXPECT_FLOAT_EQ(dust[tunnel]->emissionRate, 0.5f);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_FALSE(emitterChild->IsPlaying());
    EXPECT_TRUE(wind->myAudio->IsPlaying());  // the howl dies away over one more second
    Seconds(1.1f);
    EXPECT_FALSE(wind->myAudio->IsPlaying());
}

TEST_F(WindTest, OnlyOneWindZoneBlowsAtATimeAndAllAreOffAfterwards) {
    Build(true);
    wind->isActive = false;
    for (int gust = 0; gust < 2; ++gust) {
        Gust();
        EXPECT_TRUE(zones.back()->ActiveSelf());  // the last zone starts
        // Stops just short of the gust's three seconds, so one zone must be on before each of
        // these frames. The 1.5 s that follow also cover the fading sound before the second gust.
        for (int f = 0; f < 88; ++f) {
            ASSERT_EQ(ActiveZones(), 1) << "frame " << f;
            engine->RunFrame();
        }
        Seconds(1.5f);
        EXPECT_EQ(ActiveZones(), 0);
    }
    EXPECT_FLOAT_EQ(zones[0]->GetComponent<WindZone>()->windMain,
                    1.0f);  // each zone wrote its own settings
}

TEST_F(WindTest, TheChanceDecidesWhetherAGustCheckStartsAGust) {
    struct Case {
        float chance;
        bool gusts;
    };
    for (const Case c : {Case{0.0f, false}, Case{100.0f, true}}) {
        played.clear();
        Build(true);
        wind->torchOff = false;  // nothing is blown out, so every check may blow
        // Equal limits make each wait last one second. The wait already drawn has to be set too,
        // or the first check would come at another time.
        wind->windTimeoutMin = wind->windTimeoutMax = wind->nextTimeout = 1.0f;
        wind->windChance = c.chance;
        const int checks = RunCountingChecks(600);
        EXPECT_GE(checks, 15);
        // At a chance of 100 each check starts a gust, even while an earlier one is still blowing,
        // since checks come every second and a gust lasts three.
        EXPECT_EQ(Plays("gust"), c.gusts ? checks : 0) << c.chance;
        // Build appends to these lists. Left full, index 0 would still mean a tunnel of the
        // previous build.
        pivots.clear(), emitterPivots.clear(), lights.clear(), dust.clear(), torches.clear(),
            zones.clear();
    }
}

// Two torches out of four are enough to hold back new gusts, while the timer keeps running and the
// checks go on.
TEST_F(WindTest, WithTwoTorchesBlownOutChecksGoOnButNoGustComes) {
    Build(true);
    wind->windTimeoutMin = wind->windTimeoutMax = wind->nextTimeout = 1.0f;
    torches[0]->TurnOff(true);
    torches[2]->TurnOff(true);
    EXPECT_GE(RunCountingChecks(300), 8);
    EXPECT_EQ(Plays("gust"), 0);
    EXPECT_EQ(BlownOut(), 2);
}

TEST_F(WindTest, AGustThatFindsEveryTorchBlownOutChangesNothing) {
    Build(true);
    for (auto* torch : torches) torch->TurnOff(true);
    wind->isActive = false;
    Gust();
    Frames(5);
    EXPECT_EQ(Plays("gust"), 0);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(ActiveZones(), 0);
    EXPECT_EQ(DimmedTunnel(), -1);
}

TEST_F(WindTest, AGustWhileThePlayerIsAwayFromTheTunnelsIsSilentButStillBlowsOutATorch) {
    Build(true);
    game->inTunnels = false;
    wind->isActive = false;
    Gust();
    // Longer than the three seconds of a gust, so its end, where the torch goes out, is reached
    // even without sound.
    Seconds(5.0f);
    EXPECT_EQ(Plays("gust"), 0);
    EXPECT_EQ(BlownOut(), 1);
}

TEST_F(WindTest, DeactivateInTheMiddleOfAGustLeavesItsEffectsAsTheyAre) {
    Build(true);
    wind->isActive = false;
    Gust();
    Seconds(1.5f);
    const int tunnel = DimmedTunnel();
    ASSERT_GE(tunnel, 0);
    const float dimmed = lights[tunnel]->originalIntensity;
    wind->Deactivate();
    // Would be enough to finish the gust. Since Deactivate ends it without tidying up, the dimmed
    // light, the active zone and the running emitter all remain and no torch goes out.
    Seconds(5.0f);
    EXPECT_TRUE(emitter->IsPlaying());
    EXPECT_EQ(ActiveZones(), 1);
    EXPECT_FLOAT_EQ(lights[tunnel]->originalIntensity, dimmed);
    EXPECT_EQ(BlownOut(), 0);
    EXPECT_FALSE(wind->isActive);
}

TEST_F(WindTest, APausedNightHoldsTheGustClock) {
    Build(true);
    const float before = wind->timer;
    game->isPaused = true;
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(wind->timer, before);
    game->isPaused = false;
    Frames(3);
    EXPECT_NEAR(wind->timer, before + 3 * kFrame, 1e-5f);
}

TEST_F(WindTest, InTheMenuTheLightComesBackAndTheScreenDarkens) {
    Build(false);
    EXPECT_FALSE(wind->game);
    wind->torchOff = false;
    wind->isActive = false;
    auto& fader = engine->CreateObject("Fader").AddComponent<RawImage>();
    fader.color = Color{0, 0, 0, 0};
    fader.GetGameObject().SetActive(false);
    wind->fader = &fader;
    Gust();
    EXPECT_EQ(Plays("gust"), 1);
    EXPECT_TRUE(fader.GetGameObject().ActiveSelf());
    Seconds(2.9f);
    EXPECT_GT(fader.color.a, 0.1f);
    // Has to be found while the gust still blows, as later the light has recovered and no tunnel
    // stands out.
    const int tunnel = DimmedTunnel();
    ASSERT_GE(tunnel, 0);
    // Now 3.2 s in: the fader is already off but the light is still rising. With a night it is
    // back at 1.5 at once when the gust ends.
    Seconds(0.3f);
    EXPECT_FALSE(fader.GetGameObject().ActiveSelf());
    EXPECT_LT(lights[tunnel]->originalIntensity, 1.5f);  // easing back
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(lights[tunnel]->originalIntensity, 1.5f);
    EXPECT_EQ(BlownOut(), 0);
}

// The latest start is the clip's length less the three seconds of a gust, and not below 0: a clip
// of 10 s may start up to 7, while clips of 3 s or 2 s start at 0.
TEST_F(WindTest, TheHowlStartsSomewhereItCanPlayAWholeGustFrom) {
    struct Case {
        float clipSeconds;
        float latestStart;
    };
    for (const Case c : {Case{10.0f, 7.0f}, Case{2.0f, 0.0f}, Case{3.0f, 0.0f}}) {
        Build(false, c.clipSeconds);
        wind->isActive = false;
        for (int gust = 0; gust < 5; ++gust) {
            Gust();
            const float start = wind->myAudio->GetTime();
            EXPECT_GE(start, 0.0f);
            EXPECT_LE(start, c.latestStart + 1e-4f) << c.clipSeconds;
            // Ends the gust before the next one begins, so each start time belongs to a single
            // gust.
            wind->StopAllRoutines();
        }
        pivots.clear(), emitterPivots.clear(), lights.clear(), dust.clear(), torches.clear(),
            zones.clear();
    }
}

}  // namespace
}  // namespace gk::test
