#pragma once
// CPU particle systems: emission over time and in bursts, lifetime, speed, size and colour
// over life, gravity, world or local space, wind-zone forces. Child systems (on child objects)
// play and stop with their parent. Particles draw from the system's own random generator, so
// effects never change what a seeded night plays. ParticleWorld steps them every frame; the
// renderer draws what Particles() holds as camera-facing quads with the system's material, whose
// "_Color" multiplies every particle's colour. Each system starts with a material of its own
// (unlit, additive, a soft round spot), so fading one fades no other.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialRenderer.h"

namespace gk {

enum class SimulationSpace { Local, World };

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;  // this frame, after size over life
    Color color;        // this frame, after colour over life
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
};

class ParticleSystem : public MaterialRenderer {
public:
    ParticleSystem();

    // A new particle material: unlit, additive, double-sided, with the soft spot texture (one
    // texture for all of them).
    [[nodiscard]] static std::shared_ptr<Material> MakeMaterial();

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;
    int maxParticles = 1000;
    uint64_t seed = 1;

    float startLifetime = 2.0f;
    float startSpeed = 1.0f;
    float startSize = 0.3f;
    float variation = 0.2f;  // 0..1: how much each start value may differ per particle
    Color startColor = Color::white;
    Color endColor{1, 1, 1, 0};
    AnimationCurve sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 1);
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    float coneAngle = 15.0f;  // degrees around the object's up axis
    float shapeRadius = 0.05f;
    SimulationSpace simulationSpace = SimulationSpace::World;
    float windInfluence = 1.0f;

    bool emissionEnabled = true;
    float emissionRate = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // 0 draws with the scene; above 0 draws over the UI (higher later).
    int sortingLayer = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits count particles at once, playing or not.
    void Emit(int count);
    [[nodiscard]] bool IsPlaying() const { return playing; }
    // Playing or with particles still alive.
    [[nodiscard]] bool IsAlive() const { return playing || !particles.empty(); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(particles.size()); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles; }
    // A particle's position in the world, whatever the simulation space.
    [[nodiscard]] glm::vec3 WorldPosition(const Particle& particle) const;

    void Simulate(float deltaTime, float time, const std::vector<class WindZone*>& winds);

    void Awake() override;
    void OnEnable() override;

private:
    void EmitOne();
    std::vector<ParticleSystem*> Children() const;

    std::vector<Particle> particles;
    Random random{1};
    bool playing = false;
    bool seeded = false;
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;
    size_t nextBurst = 0;
};

// Steps every active particle system of the scene once per frame, at scaled time.
class ParticleWorld : public EngineSystem {
public:
    explicit ParticleWorld(Engine& engine);
    ~ParticleWorld() override;
    void OnAnimationStep() override;

private:
    Engine& engine;
};

}  // namespace gk
