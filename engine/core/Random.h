#pragma once
// The random generator. The engine holds one shared generator that all game logic draws from,
// so a seed replays a night exactly; content builders make generators of their own.
// Float ranges [a, b] include both ends; integer ranges [a, b) exclude b.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gk {

class Random {
public:
    explicit Random(uint64_t seed = 0) { InitState(seed); }

    // The game's one shared generator (the engine's `random`); main thread only.
    static Random& Shared();

    void InitState(uint64_t seed);
    // A float in [min, max], both ends included (the order of the ends does not matter).
    float Range(float min, float max);
    // An integer in [min, max); min when max <= min. Never overflows, whatever the ends.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float Value();
    // A chance of percent passes when Value() x 100 < percent.
    bool Chance(float percent) { return Value() * 100.0f < percent; }
    glm::vec3 OnUnitSphere();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::quat RotationUniform();
    uint64_t NextBits();
    // How Value() maps 64 random bits onto [0, 1]: the top 24 bits over 2^24 - 1 steps.
    static float UnitFromBits(uint64_t bits) {
        return static_cast<float>(bits >> 40) / 16777215.0f;
    }

private:
    uint64_t state[4];
};

}  // namespace gk
