/*
 * Turns one 64-bit seed into a repeatable stream of floats, integers, points and rotations.
 * SplitMix spreads the seed over the four state words, NextBits steps that state, and the other
 * draws are shaped from its output. Since they share one state, the number and order of draws
 * decide what later calls return.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace gk {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::InitState(uint64_t seed) {
    // Each call moves seed on, and different values mix to different words, so the state is never
    // all zero, where NextBits would stay stuck.
    for (uint64_t& word : state) word = SplitMix(seed);
}

// xoshiro256**: fast, small state, good statistical quality.
uint64_t Random::NextBits() {
    const uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

float Random::Value() {
    return UnitFromBits(NextBits());  // both 0 and 1 can come up
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    // No bits are drawn here, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    const uint64_t span =
        static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    do {
        bits = NextBits();
    } while (bits >= limit);
    // Range(-3, 7) has a span of 10, so bits of 24 leave 4 and return 1.
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

glm::vec3 Random::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even z spreads the points evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root: a Value() of 0.125 gives
    // radius 0.5, which encloses an eighth of the ball.
    return OnUnitSphere() * std::cbrt(Value());
}

glm::vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

glm::quat Random::RotationUniform() {
    // Shoemake's method: uniform over the rotation group.
    const float u1 = Value(), u2 = Range(0.0f, 2.0f * kPi), u3 = Range(0.0f, 2.0f * kPi);
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(
        glm::quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace gk
