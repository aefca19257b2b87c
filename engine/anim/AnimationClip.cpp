/*
 * Gives a clip its duration: an explicit positive length wins, otherwise the latest key time found
 * over every curve of every track.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace gk {

float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    float last = 0.0f;
    auto see = [&last](const AnimationCurve& curve) {
        // Curves without keys are skipped; keys at 0.5 s and 2 s give 2, and a clip with no keys
        // gives 0.
        if (curve.length() > 0) last = std::max(last, curve.LastTime());
    };
    for (const auto& track : positions) {
        see(track.x), see(track.y), see(track.z);
    }
    for (const auto& track : rotations) {
        see(track.x), see(track.y), see(track.z), see(track.w);
    }
    for (const auto& track : scales) {
        see(track.x), see(track.y), see(track.z);
    }
    for (const auto& track : floats) see(track.curve);
    for (const auto& track : actives) see(track.curve);
    return last;
}

}  // namespace gk
