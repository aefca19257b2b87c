#pragma once

// A value over time, drawn through keys: the shapes behind tweens, shakes, blinks and swings.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace gk {

// How a key's tangents are set.
enum class TangentMode {
    Free,      // inTangent and outTangent are used as given
    Linear,    // both point straight at the neighbouring keys, so the curve runs straight there
    Constant,  // the curve holds this key's value until the next key (a step)
};

// One key of a curve. Tangents are slopes, in value per second.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key; infinite means a step, as Constant
    TangentMode tangentMode = TangentMode::Free;
};

// Keys sorted by time, at most one per time. Between two keys the curve is a cubic Hermite
// segment through both values with the left key's outTangent and the right key's inTangent; if
// either of those is infinite the segment holds the left key's value. Before the first key the
// curve holds the first value, after the last key the last value; a curve without keys is 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorts; a later key wins a tied time

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), starting and ending at rest (flat tangents).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    [[nodiscard]] float Evaluate(float time) const;

    // Inserts a key in time order, replacing a key at the same time; returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Removes the key at index; an index out of range is a programming error.
    void RemoveKey(int index);
    // Sets how the key at index computes its tangents; Linear and Constant refit at once, and a
    // step key made Free again leaves flat.
    void SetTangentMode(int index, TangentMode mode);

    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
    [[nodiscard]] std::size_t length() const { return keys_.size(); }  // number of keys
    [[nodiscard]] float FirstTime() const;  // time of the first key, 0 without keys
    [[nodiscard]] float LastTime() const;   // time of the last key, 0 without keys
    [[nodiscard]] float Duration() const { return LastTime() - FirstTime(); }

private:
    void SortAndMerge();
    void RefitTangents();  // recomputes the tangents of Linear and Constant keys

    std::vector<Keyframe> keys_;
};

}  // namespace gk
