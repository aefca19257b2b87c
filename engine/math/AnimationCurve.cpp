/*
 * Evaluates a value over time from keys sorted by time, no two at the same time. The constructors
 * and all the methods that change keys finish with RefitTangents, because the slopes of a Linear
 * key depend on its neighbours. Evaluate relies on that order for its binary search, and on the
 * distinct times because it divides by the gap between two keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace gk {

namespace {

// An infinite tangent marks a step; Evaluate tests for it and never does arithmetic with it.
constexpr float kStep = std::numeric_limits<float>::infinity();

// The keys must have different times, or this divides by zero; SortAndMerge and AddKey see to
// that.
float Slope(const Keyframe& a, const Keyframe& b) {
    return (b.value - a.value) / (b.time - a.time);
}

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Cubic Hermite between two keys, s in [0, 1] across the segment.
float Hermite(const Keyframe& left, const Keyframe& right, float time) {
    float span = right.time - left.time;
    float s = (time - left.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // At s = 0 only h00 is 1 and at s = 1 only h01 is, the other weights being 0, so the curve
    // meets both keys. Tangents are scaled by span because they are slopes per second while s runs
    // from 0 to 1. With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and
    // the value 1.5625.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * left.value + h10 * span * left.outTangent + h01 * right.value +
           h11 * span * right.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Sorting comes first, since the refit reads each key's neighbours.
    SortAndMerge();
    RefitTangents();
}

// The zero tangents are placeholders that RefitTangents overwrites: from (0, 0) to (2, 10) both
// keys get slope 5.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve(
        {{t0, v0, 0.0f, 0.0f, TangentMode::Linear}, {t1, v1, 0.0f, 0.0f, TangentMode::Linear}});
}

// Keys default to Free with zero tangents, which gives the flat start and end.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v}, {t1, v}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also catches NaN
    // With both ends answered here, the search below finds neither the first key nor the end of
    // the list, so the key before it exists.
    if (time >= keys_.back().time) return keys_.back().value;

    // First key after time; the segment runs from the key before it.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& to = *right;
    const Keyframe& from = *(right - 1);
    // Has to come before Hermite, where an infinite slope would turn the result into infinity or
    // NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    return Hermite(from, to, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one: either the key at the same time, to be
    // replaced, or the place to insert.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys_.insert(at, key);
    }
    int index = static_cast<int>(at - keys_.begin());
    RefitTangents();
    return index;
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value});
}

void AnimationCurve::RemoveKey(int index) {
    assert(index >= 0 && static_cast<std::size_t>(index) < keys_.size() &&
           "AnimationCurve::RemoveKey: no key at this index");
    // Where asserts are compiled out, a bad index leaves the curve as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) return;
    keys_.erase(keys_.begin() + index);
    // The keys on either side are neighbours now. With Linear keys (0, 0), (1, 5) and (2, 2),
    // removing the middle one changes the first key's slope from 5 to 1.
    RefitTangents();
}

void AnimationCurve::SetTangentMode(int index, TangentMode mode) {
    assert(index >= 0 && static_cast<std::size_t>(index) < keys_.size() &&
           "AnimationCurve::SetTangentMode: no key at this index");
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) return;
    Keyframe& key = keys_[index];
    // Leaving a step leaves a flat tangent, not the infinite one that made the step.
    if (key.tangentMode == TangentMode::Constant && mode != TangentMode::Constant &&
        std::isinf(key.outTangent)) {
        // This matters for Free, which uses the tangent as it stands; for Linear the refit below
        // replaces it.
        key.outTangent = 0.0f;
    }
    key.tangentMode = mode;
    RefitTangents();
}

float AnimationCurve::FirstTime() const {
    return keys_.empty() ? 0.0f : keys_.front().time;
}

float AnimationCurve::LastTime() const {
    return keys_.empty() ? 0.0f : keys_.back().time;
}

void AnimationCurve::SortAndMerge() {
    // The sort must be stable: the merge below takes the last of several keys at one time to be
    // the last given.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
    // Of keys sharing a time keep the last given, as if each had been added in turn.
    std::vector<Keyframe> merged;
    merged.reserve(keys_.size());
    for (const Keyframe& key : keys_) {
        if (!merged.empty() && merged.back().time == key.time) {
            merged.back() = key;
        } else {
            merged.push_back(key);
        }
    }
    keys_ = std::move(merged);
}

// Works from times and values alone, so the order in which keys are refitted does not matter.
void AnimationCurve::RefitTangents() {
    const std::size_t count = keys_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Keyframe& key = keys_[i];
        switch (key.tangentMode) {
            case TangentMode::Free:
                break;
            case TangentMode::Linear: {
                // An end key has one neighbour; its outer tangent carries the same line on.
                bool hasPrevious = i > 0;
                bool hasNext = i + 1 < count;
                // For Linear keys (0, 0), (1, 5) and (2, 2), the middle key gets 5 in and -3 out,
                // and the first gets 5 for both. A lone key gets 0.
                float in = hasPrevious ? Slope(keys_[i - 1], key) : 0.0f;
                float out = hasNext ? Slope(key, keys_[i + 1]) : 0.0f;
                key.inTangent = hasPrevious ? in : out;
                key.outTangent = hasNext ? out : in;
                break;
            }
            case TangentMode::Constant:
                // Only the leaving side becomes a step; inTangent is kept, so the segment before
                // this key still curves into it.
                key.outTangent = kStep;
                break;
        }
    }
}

}  // namespace gk
