/*
 * Emits, moves and retires particles. ParticleWorld registers with the engine and, on each
 * animation step, passes the same time and wind zones to every particle system it finds in the
 * scene. Simulate emits first, by rate and by bursts, and then ages and moves the particles, so a
 * new one already moves in the step it is born. Rate, bursts and Emit go through EmitOne, which
 * holds the limit on their number.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Texture.h"
#include "engine/render/WindZone.h"

namespace gk {
namespace {

constexpr float kGravity = -9.81f;

// A soft round spot: white, alpha falling from the centre to nothing at the rim.
std::shared_ptr<Texture> SoftSpot(int size) {
    auto texture = std::make_shared<Texture>(Image(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            // The corners lie more than 1 from the centre, so the clamp keeps them at zero.
            // Squaring softens the rim: halfway out, 0.5 gives alpha 64.
            const float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = texture->image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(fall * fall * 255.0f));
        }
    }
    // Repeating would let filtering blend in the opposite edge.
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    SetOwnMaterial(MakeMaterial());
}

std::shared_ptr<Material> ParticleSystem::MakeMaterial() {
    // Built once and shared by the materials made here, so changing its pixels would show in each
    // of them.
    static const std::shared_ptr<Texture> spot = SoftSpot(32);
    auto material = Material::UnlitTransparent("Particles");
    material->additive = true;
    material->SetTexture("_MainTex", spot);
    return material;
}

void ParticleSystem::Awake() {
    if (!seeded) random.InitState(seed);
    seeded = true;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playing) Play(false);
}

// Starts at the child objects rather than its own. Callers pass false to the systems found, so the
// walk down happens here alone.
std::vector<ParticleSystem*> ParticleSystem::Children() const {
    std::vector<ParticleSystem*> found;
    for (Transform* child : GetTransform().Children()) {
        for (ParticleSystem* system :
             child->GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
            found.push_back(system);
        }
    }
    return found;
}

// A system that is already playing keeps its place in the cycle; only a stopped one starts from
// zero.
void ParticleSystem::Play(bool withChildren) {
    if (!playing) {
        playing = true;
        cycleTime = 0.0f;
        emitDebt = 0.0f;
        nextBurst = 0;
    }
    if (withChildren) {
        for (ParticleSystem* child : Children()) child->Play(false);
    }
}

// Without clear, living particles stay and Simulate carries them to the end of their lifetime.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    playing = false;
    if (clear) particles.clear();
    if (withChildren) {
        for (ParticleSystem* child : Children()) child->Stop(false, clear);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    particles.clear();
    if (withChildren) {
        for (ParticleSystem* child : Children()) child->Clear(false);
    }
}

// Works while stopped too. Seeds the random stream first if Awake has not run yet.
void ParticleSystem::Emit(int count) {
    if (!seeded) Awake();
    for (int i = 0; i < count; ++i) EmitOne();
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::World
               ? particle.position
               : GetTransform().TransformPoint(particle.position);
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed: the caller still counts it as emitted.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    // A variation of 0.2 turns 5 into something from 4 to 6. The random calls below share one
    // stream, so reordering them changes what a seed produces. The square root in the tilt keeps
    // directions from crowding around the axis.
    auto vary = [&](float value) { return value * (1.0f + variation * random.Range(-1.0f, 1.0f)); };
    // A direction inside the cone around local up, a start point inside the shape's disc.
    const float tilt = glm::radians(coneAngle) * std::sqrt(random.Value());
    const float turn = random.Range(0.0f, 6.2831853f);
    const glm::vec3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt),
                          std::sin(tilt) * std::sin(turn));
    const glm::vec2 disc = random.InsideUnitCircle() * shapeRadius;
    Particle particle;
    particle.position = glm::vec3(disc.x, 0.0f, disc.y);
    particle.velocity = local * vary(startSpeed);
    // World particles are placed once, at birth, and do not follow the object afterwards; local
    // ones do, through WorldPosition.
    if (simulationSpace == SimulationSpace::World) {
        particle.position = GetTransform().TransformPoint(particle.position);
        particle.velocity = GetTransform().TransformDirection(particle.velocity);
    }
    // The minimum keeps the division by lifetime in Simulate valid.
    particle.lifetime = std::max(0.01f, vary(startLifetime));
    particle.startSize = std::max(0.0f, vary(startSize));
    particle.size = particle.startSize * sizeOverLifetime.Evaluate(0.0f);
    particle.color = startColor;
    particles.push_back(particle);
}

void ParticleSystem::Simulate(float deltaTime, float time, const std::vector<WindZone*>& winds) {
    if (deltaTime <= 0.0f) return;
    if (playing) {
        cycleTime += deltaTime;
        if (emissionEnabled) {
            // Carries the fraction over: 30 per second at steps of 0.05 s adds 1.5, so steps emit
            // 1 and 2 in turn.
            emitDebt += emissionRate * deltaTime;
            while (emitDebt >= 1.0f) {
                EmitOne();
                emitDebt -= 1.0f;
            }
            // Stops at the first burst that is not yet due, so the bursts must be sorted by time.
            while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleTime) {
                for (int i = 0; i < bursts[nextBurst].count; ++i) EmitOne();
                ++nextBurst;
            }
        }
        if (cycleTime >= duration) {
            if (loop) {
                // Keeps the overshoot, so the rhythm does not drift: with a duration of 2, a cycle
                // time of 2.1 goes on at 0.1.
                cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
                nextBurst = 0;
            } else {
                playing = false;
            }
        }
    }
    const glm::vec3 gravity(0.0f, kGravity * gravityModifier, 0.0f);
    // Strong drag on a long step would go below zero and reverse the motion; the clamp stops the
    // particle instead.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        glm::vec3 force = gravity;
        if (windInfluence != 0.0f) {
            const glm::vec3 at = WorldPosition(particle);
            glm::vec3 wind(0.0f);
            for (const WindZone* zone : winds) wind += zone->ForceAt(at, time);
            // The wind is sampled at the world position, but a local particle's velocity is in the
            // object's axes.
            if (simulationSpace == SimulationSpace::Local)
                wind = GetTransform().InverseTransformDirection(wind);
            force += wind * windInfluence;
        }
        particle.velocity = (particle.velocity + force * deltaTime) * keep;
        particle.position += particle.velocity * deltaTime;
        const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        particle.size = particle.startSize * sizeOverLifetime.Evaluate(life);
        particle.color = Lerp(startColor, endColor, life);
    }
    // Removal waits until the loop is over, as erasing inside it would invalidate the iteration.
    std::erase_if(particles,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

ParticleWorld::ParticleWorld(Engine& owner) : engine(owner) {
    engine.AddSystem(*this);
}

// The engine must outlive this object, since it is called here once more.
ParticleWorld::~ParticleWorld() {
    engine.RemoveSystem(*this);
}

void ParticleWorld::OnAnimationStep() {
    const float deltaTime = engine.time.DeltaTime();
    const float time = engine.time.GameTime();
    const std::vector<WindZone*> winds = engine.scene.FindObjectsOfType<WindZone>();
    for (ParticleSystem* system : engine.scene.FindObjectsOfType<ParticleSystem>()) {
        system->Simulate(deltaTime, time, winds);
    }
}

}  // namespace gk
