#pragma once
// Clips: keyframed tracks over time, played by animators. A track names its target by a path of
// child names below the animator's object ("" is the object itself, "Lid/Hinge" a grandchild).
// Clips are content: made by code, shared between animators.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace gk {

// A local position or scale: one curve per axis.
struct Vector3Track {
    std::string path;
    AnimationCurve x, y, z;
};

// A local rotation, either as euler angles in degrees (x, y, z curves, applied as gk::Euler) or
// as a quaternion (x, y, z, w curves, normalised after sampling).
struct RotationTrack {
    enum class Mode { Euler, Quaternion };
    std::string path;
    Mode mode = Mode::Euler;
    AnimationCurve x, y, z, w;
};

// Any float the game exposes through a setter: a material's or a UI colour's alpha, a light's
// intensity. The setter gets the sampled value at every evaluation.
struct FloatTrack {
    std::string name;  // for reading the clip; not used to bind
    AnimationCurve curve;
    std::function<void(float)> setter;
};

// An object's active flag: active while the curve is at 0.5 or above. The flag is only set
// when it changes, so the track does not fight other code between its keys' changes.
struct ActiveTrack {
    std::string path;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    // Seconds; 0 means "up to the last key of any track".
    float length = 0.0f;
    bool loop = false;  // a looping clip starts over at its end; otherwise it holds its last pose
    std::vector<Vector3Track> positions;
    std::vector<RotationTrack> rotations;
    std::vector<Vector3Track> scales;
    std::vector<FloatTrack> floats;
    std::vector<ActiveTrack> actives;

    [[nodiscard]] float Length() const;
};

}  // namespace gk
