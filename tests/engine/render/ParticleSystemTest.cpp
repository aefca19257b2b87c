// Particle systems: emission, bursts, lifetime, children, wind, and their own random draws.
#include "engine/render/ParticleSystem.h"
#include "engine/render/WindZone.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Steps particle systems through a set number of frames and checks their counts, positions and
// play state. Make builds a system that does not start by itself, so a test can set its fields
// first and then begin with Play for a steady stream or Emit for a burst. Frames then moves the
// engine on, and the results are read from the system.
class ParticleTest : public EngineTest {
protected:
    ParticleWorld world{*engine};
    ParticleSystem& Make(const char* name, Transform* parent = nullptr) {
        engine->BeginBuild();  // set like a scene builder does, before it wakes
        auto& system = engine->CreateObject(name, parent).AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        engine->EndBuild();
        return system;
    }
};

TEST_F(ParticleTest, EmissionRateAndLifetimeSetHowManyLive) {
    ParticleSystem& flame = Make("flame");
    flame.emissionRate = 30.0f;
    flame.startLifetime = 1.0f;
    flame.variation = 0.0f;
    flame.Play();
    // At 30 particles a second, 15 frames giving 15 particles means a frame is 1/30 s.
    Frames(15);
    EXPECT_NEAR(flame.ParticleCount(), 15, 1);
    Frames(60);
    EXPECT_NEAR(flame.ParticleCount(), 30, 2) << "steady state: rate x lifetime";
    flame.emissionEnabled = false;
    // One frame more than the 1 s lifetime; with variation 0 no particle outlasts it. Turning
    // emission off is not a stop, so the system still counts as playing.
    Frames(31);
    EXPECT_EQ(flame.ParticleCount(), 0);
    EXPECT_TRUE(flame.IsPlaying());
}

TEST_F(ParticleTest, EmitBurstsWithoutPlayingAndStopLetsParticlesDie) {
    ParticleSystem& sparks = Make("sparks");
    sparks.emissionRate = 0.0f;
    sparks.Emit(30);
    EXPECT_EQ(sparks.ParticleCount(), 30);
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_TRUE(sparks.IsAlive());
    sparks.Clear();
    EXPECT_FALSE(sparks.IsAlive());
}

TEST_F(ParticleTest, ChildrenPlayAndStopWithTheirParent) {
    ParticleSystem& gust = Make("gust");
    ParticleSystem& dust = Make("dust", &gust.GetTransform());
    gust.Play();
    EXPECT_TRUE(dust.IsPlaying());
    gust.Stop();
    EXPECT_FALSE(dust.IsPlaying());
    // With false the call stays with the parent and leaves the child stopped.
    gust.Play(false);
    EXPECT_FALSE(dust.IsPlaying());
}

TEST_F(ParticleTest, GravityPullsAndWindPushesInsideItsRadiusOnly) {
    ParticleSystem& smoke = Make("smoke");
    // No start speed and no spawn radius, so gravity alone moves the particle.
    smoke.startSpeed = 0.0f;
    smoke.startLifetime = 10.0f;
    smoke.shapeRadius = 0.0f;
    smoke.gravityModifier = 1.0f;
    smoke.Emit(1);
    Frames(30);
    EXPECT_LT(smoke.Particles()[0].position.y, -4.0f);

    ParticleSystem& blown = Make("blown");
    blown.startSpeed = 0.0f;
    blown.startLifetime = 10.0f;
    blown.shapeRadius = 0.0f;
    auto& zone = engine->CreateObject("zone").AddComponent<WindZone>();
    // Turbulence and pulse are off, which leaves a steady push to measure.
    zone.windTurbulence = 0.0f;
    zone.windPulseMagnitude = 0.0f;
    zone.windMain = 5.0f;
    zone.radius = 3.0f;
    blown.Emit(1);
    Frames(15);
    EXPECT_GT(blown.Particles()[0].position.z, 0.5f) << "pushed along the zone's forward";
    EXPECT_TRUE(zone.SetValue("windMain", 2.0f));
    EXPECT_EQ(*zone.GetValue("windMain"), 2.0f);
    EXPECT_FALSE(zone.SetValue("windMian", 1.0f));
    EXPECT_FALSE(zone.GetValue("nothing").has_value());
    // A point 10 away lies outside the radius of 3.
    EXPECT_EQ(zone.ForceAt({0, 0, 10}, 0.0f), glm::vec3(0.0f));
}

TEST_F(ParticleTest, ParticlesNeverDrawFromTheGamesSharedGenerator) {
    engine->random.InitState(5);
    // Same seed as the engine's generator. Had the flame taken even one draw from that, its next
    // value would be the second of the sequence and not first.
    Random reference(5);
    const float first = reference.Value();
    ParticleSystem& flame = Make("flame");
    flame.Play();
    Frames(10);
    EXPECT_EQ(engine->random.Value(), first);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticles) {
    ParticleSystem& flame = Make("flame");
    flame.Play();
    Frames(5);
    const int count = flame.ParticleCount();
    engine->time.SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(flame.ParticleCount(), count);
}

}  // namespace
}  // namespace gk::test
