/*
 * Turns Play requests into poses in two steps. Play only records a state index and a start time on
 * its layer; the next Evaluate starts that state and binds its tracks to transforms, and later
 * ones advance the layer's time, sample the clip and write the results. Each layer keeps its own
 * clock and bindings, and layers are written in index order. The queries prefer a pending request
 * to the current state, so a caller sees the effect of Play at once. End callbacks run after the
 * layers are posed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

namespace gk {

// Compares hashes, not text, so two names that hash alike count as the same state, just as they do
// in AddState and Play.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    return Animator::StringToHash(name) == nameHash;
}

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits. The xor
        // must come before the multiplication for FNV-1a, and the unsigned product wraps at 32
        // bits.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Unregister clears the system pointer, so whichever of OnDestroy and the destructor runs second
// finds null and does nothing.
Animator::~Animator() {
    if (system) system->Unregister(*this);
}

// Without an AnimatorSystem the animator stays unregistered; a system made later collects the
// animators on active objects itself.
void Animator::Awake() {
    if (AnimatorSystem* found = GetEngine().GetSystem<AnimatorSystem>()) found->Register(*this);
}

void Animator::OnDestroy() {
    if (system) system->Unregister(*this);
}

// States are appended or replaced in place and never removed, so the indices in current and
// pendingState stay valid. The returned reference does not last as long: adding another state to
// the layer may move the vector's elements.
AnimatorState& Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                  int layer) {
    if (layer < 0) layer = 0;
    if (!clip) clip = std::make_shared<AnimationClip>();  // a state without a clip ends at once
    // Makes the layers in between too: asking for layer 2 on a new animator creates 0, 1 and 2.
    if (static_cast<int>(layers.size()) <= layer) layers.resize(static_cast<size_t>(layer) + 1);
    Layer& target = layers[static_cast<size_t>(layer)];
    int hash = StringToHash(name);
    // Replacing swaps the name and clip but keeps the state's speed and onEnd.
    for (AnimatorState& state : target.states) {
        if (state.nameHash != hash) continue;
        state.name = std::move(name);
        state.clip = std::move(clip);
        return state;
    }
    AnimatorState state;
    state.name = std::move(name);
    state.nameHash = hash;
    state.clip = std::move(clip);
    target.states.push_back(std::move(state));
    return target.states.back();
}

bool Animator::HasState(int nameHash, int layer) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        for (const AnimatorState& state : layers[i].states) {
            if (state.nameHash == nameHash) return true;
        }
    }
    return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Checked here so that the warning can give the name; the overload below knows only the hash.
    if (!HasState(StringToHash(stateName), layer)) {
        Log::Warning("Animator on \"" + GetGameObject().name + "\" has no state \"" +
                     std::string(stateName) + "\"");
        return;
    }
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        Layer& target = layers[i];
        for (size_t s = 0; s < target.states.size(); ++s) {
            if (target.states[s].nameHash != stateNameHash) continue;
            // Nothing is posed yet. A second Play on this layer before the next evaluation
            // overwrites the request, so the last one wins.
            target.pending = true;
            target.pendingState = static_cast<int>(s);
            target.pendingNormalizedTime = normalizedTime;
            return;
        }
    }
    Log::Warning("Animator on \"" + GetGameObject().name + "\" has no state with hash " +
                 std::to_string(stateNameHash));
}

// Drops requests not yet started as well. The current state and time are kept, so NormalizedTime
// still tells where the layer stopped.
void Animator::Stop() {
    for (Layer& layer : layers) {
        layer.pending = false;
        layer.playing = false;
    }
}

const Animator::Layer* Animator::GetLayer(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    return &layers[static_cast<size_t>(layer)];
}

// A negative result plays the clip backwards. With no state chosen, only the animator's own speed
// counts.
float Animator::StateSpeed(const Layer& layer) const {
    int state = layer.pending ? layer.pendingState : layer.current;
    if (state < 0) return speed;
    return speed * layer.states[static_cast<size_t>(state)].speed;
}

bool Animator::IsPlaying(int layer) const {
    const Layer* found = GetLayer(layer);
    return found && (found->pending || found->playing);
}

float Animator::NormalizedTime(int layer) const {
    const Layer* found = GetLayer(layer);
    if (!found) return 0.0f;
    if (found->pending) return found->pendingNormalizedTime;
    if (found->current < 0) return 0.0f;
    float length = found->states[static_cast<size_t>(found->current)].clip->Length();
    // The time is not wrapped here: a 2 s looping clip at 5 s gives 2.5.
    return length > 0.0f ? found->time / length : 0.0f;
}

float Animator::CurrentStateLength(int layer) const {
    const Layer* found = GetLayer(layer);
    if (!found) return 0.0f;
    int state = found->pending ? found->pendingState : found->current;
    if (state < 0) return 0.0f;
    float length = found->states[static_cast<size_t>(state)].clip->Length();
    // A 3 s clip at animator speed 2 and state speed 0.75 runs at 1.5 and lasts 2 s. The sign only
    // sets the direction, and a rate of zero never finishes, hence infinity.
    float rate = std::abs(StateSpeed(*found));
    if (rate == 0.0f) return std::numeric_limits<float>::infinity();
    return length / rate;
}

std::optional<AnimatorStateInfo> Animator::GetCurrentStateInfo(int layer) const {
    const Layer* found = GetLayer(layer);
    if (!found) return std::nullopt;
    int state = found->pending ? found->pendingState : found->current;
    if (state < 0) return std::nullopt;
    AnimatorStateInfo info;
    info.nameHash = found->states[static_cast<size_t>(state)].nameHash;
    info.length = CurrentStateLength(layer);
    info.normalizedTime = NormalizedTime(layer);
    info.loop = found->states[static_cast<size_t>(state)].clip->loop;
    return info;
}

void Animator::StartState(Layer& layer, int state, float normalizedTime) {
    const AnimatorState& chosen = layer.states[static_cast<size_t>(state)];
    layer.current = state;
    // Normalised time becomes seconds of the clip: 0.25 of a 4 s clip starts at 1 s.
    layer.time = normalizedTime * chosen.clip->Length();
    layer.playing = true;
    Transform& self = GetTransform();
    auto resolve = [&self, this](const std::string& path) -> Handle<Transform> {
        if (path.empty()) return Handle<Transform>(self);
        Transform* found = self.Find(path);
        if (!found) {
            Log::Warning("Animator on \"" + GetGameObject().name + "\" finds no \"" + path + "\"");
        }
        return Handle<Transform>(found);
    };
    const AnimationClip& clip = *chosen.clip;
    layer.positions.clear();
    layer.rotations.clear();
    layer.scales.clear();
    layer.actives.clear();
    // Each track gets an entry even when its path finds nothing, because Apply pairs tracks and
    // targets by index.
    for (const auto& track : clip.positions) layer.positions.push_back(resolve(track.path));
    for (const auto& track : clip.rotations) layer.rotations.push_back(resolve(track.path));
    for (const auto& track : clip.scales) layer.scales.push_back(resolve(track.path));
    for (const auto& track : clip.actives) layer.actives.push_back(resolve(track.path));
}

// Samples the layer's current clip and writes the pose. StartState must have run for that state
// first, since the target lists are read by track index. Tracks whose target handle gives null are
// skipped.
void Animator::Apply(const Layer& layer) {
    const AnimationClip& clip = *layer.states[static_cast<size_t>(layer.current)].clip;
    float length = clip.Length();
    float t = layer.time;
    if (length <= 0.0f) {
        t = 0.0f;
    } else if (clip.loop) {
        t = std::fmod(t, length);
        // fmod keeps the sign of its first argument: with a 2 s clip, 5 gives 1, but -0.5 stays
        // -0.5 and needs one length added to become 1.5.
        if (t < 0.0f) t += length;
    } else {
        t = std::clamp(t, 0.0f, length);
    }
    for (size_t i = 0; i < clip.positions.size(); ++i) {
        const auto& track = clip.positions[i];
        if (Transform* target = layer.positions[i].Get()) {
            target->SetLocalPosition(
                {track.x.Evaluate(t), track.y.Evaluate(t), track.z.Evaluate(t)});
        }
    }
    for (size_t i = 0; i < clip.rotations.size(); ++i) {
        const auto& track = clip.rotations[i];
        Transform* target = layer.rotations[i].Get();
        if (!target) continue;
        if (track.mode == RotationTrack::Mode::Euler) {
            target->SetLocalRotation(
                Euler(track.x.Evaluate(t), track.y.Evaluate(t), track.z.Evaluate(t)));
        } else {
            // The glm constructor takes w first, unlike the track's x, y, z, w order.
            glm::quat q(track.w.Evaluate(t), track.x.Evaluate(t), track.y.Evaluate(t),
                        track.z.Evaluate(t));
            float norm = glm::length(q);
            // Separately interpolated components rarely have unit length, so they are rescaled.
            // Near zero there is no direction to recover, and the target keeps the rotation it
            // had.
            if (norm > 1e-6f) target->SetLocalRotation(q / norm);
        }
    }
    for (size_t i = 0; i < clip.scales.size(); ++i) {
        const auto& track = clip.scales[i];
        if (Transform* target = layer.scales[i].Get()) {
            target->SetLocalScale({track.x.Evaluate(t), track.y.Evaluate(t), track.z.Evaluate(t)});
        }
    }
    for (const auto& track : clip.floats) {
        if (track.setter) track.setter(track.curve.Evaluate(t));
    }
    for (size_t i = 0; i < clip.actives.size(); ++i) {
        Transform* target = layer.actives[i].Get();
        if (!target) continue;
        bool active = clip.actives[i].curve.Evaluate(t) >= 0.5f;
        SceneObject& object = target->GetGameObject();
        if (object.ActiveSelf() != active) object.SetActive(active);
    }
}

// Starts or advances each layer, finds the ends it reached, and poses it. A layer that is neither
// pending nor playing writes nothing, leaving its targets to other code.
void Animator::Evaluate(float deltaTime) {
    struct End {
        std::string name;
        std::function<void()> onEnd;
    };
    // Ends are copied and called after the loop, since a callback may call Play or AddState, and
    // AddState can reallocate the layers and states being walked here.
    std::vector<End> ends;
    for (Layer& layer : layers) {
        // Stays 0 for a state started in this evaluation, so its first pose is at the requested
        // time and not one frame past it.
        float advance = 0.0f;
        if (layer.pending) {
            layer.pending = false;
            StartState(layer, layer.pendingState, layer.pendingNormalizedTime);
        } else if (layer.playing && layer.current >= 0) {
            advance = deltaTime * StateSpeed(layer);
        } else {
            continue;
        }
        const AnimatorState& state = layer.states[static_cast<size_t>(layer.current)];
        float length = state.clip->Length();
        float before = layer.time;
        layer.time += advance;
        int endCount = 0;
        // A clip without duration is posed once at time 0 and ends in the same evaluation.
        if (length <= 0.0f) {
            layer.playing = false;
            endCount = 1;
        } else if (state.clip->loop) {
            // Every pass over the clip's end (either way) is an end.
            endCount = static_cast<int>(
                std::abs(std::floor(layer.time / length) - std::floor(before / length)));
        } else if (advance >= 0.0f && layer.time >= length) {
            // Pinned to the end, so the held pose is the last one and NormalizedTime reads 1
            // however far the frame overshot.
            layer.time = length;
            layer.playing = false;
            // Clearing playing does not skip Apply below, so the final pose is still written in
            // this evaluation.
            endCount = 1;
        } else if (advance < 0.0f && layer.time <= 0.0f) {
            layer.time = 0.0f;
            layer.playing = false;
            endCount = 1;
        }
        for (int i = 0; i < endCount; ++i) ends.push_back({state.name, state.onEnd});
        Apply(layer);
    }
    for (const End& end : ends) {
        if (end.onEnd) end.onEnd();
        if (onStateEnd) onStateEnd(end.name);
    }
}

}  // namespace gk
