#pragma once
// An animator: named states, each playing a clip, on one or more layers (later layers are
// applied after earlier ones, so they win where they animate the same thing).
//
// Play chooses a state; it takes effect at the animator's next evaluation, which poses the
// object at the requested normalised time. From there time runs at scaled game time x the
// animator's speed x the state's speed. A state ends when its clip reaches its end: a clamped
// clip holds its last pose and stops playing, a looping one starts over; each end calls the
// state's onEnd and the animator's onStateEnd (after the pose is applied). A disabled animator
// is not evaluated and holds its pose; enabled again it goes on where it was.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace gk {

class AnimatorSystem;

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::function<void()> onEnd;
};

// What a layer is playing, as of its last evaluation.
struct AnimatorStateInfo {
    int nameHash = 0;
    float length = 0.0f;          // seconds of the state at the current speeds
    float normalizedTime = 0.0f;  // 0 at the start, 1 at the end; a loop counts on past 1
    bool loop = false;
    [[nodiscard]] bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    float speed = 1.0f;
    // Called with the state's name whenever a state reaches the end of its clip.
    std::function<void(const std::string& state)> onStateEnd;

    ~Animator() override;
    void Awake() override;
    void OnDestroy() override;

    // The hash Play and states use for a name (32-bit FNV-1a).
    [[nodiscard]] static int StringToHash(std::string_view name);

    // Adds a state (replacing one of the same name on that layer); layers are made as needed.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                            int layer = 0);
    [[nodiscard]] bool HasState(int nameHash, int layer = -1) const;
    [[nodiscard]] int LayerCount() const { return static_cast<int>(layers.size()); }

    // layer -1 means the first layer that has the state; normalizedTime 0 is the clip's start.
    // An unknown state logs one line and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);
    // Stops every layer where it is; the pose stays.
    void Stop();

    [[nodiscard]] bool IsPlaying(int layer = 0) const;
    [[nodiscard]] float NormalizedTime(int layer = 0) const;
    // Seconds the playing state lasts at the current speeds (the clip's length / |speed|).
    [[nodiscard]] float CurrentStateLength(int layer = 0) const;
    [[nodiscard]] std::optional<AnimatorStateInfo> GetCurrentStateInfo(int layer = 0) const;

    // One evaluation: deltaTime seconds of game time (the system passes the scaled frame time).
    void Evaluate(float deltaTime);

private:
    friend class AnimatorSystem;

    struct Layer {
        std::vector<AnimatorState> states;
        int current = -1;
        float time = 0.0f;  // seconds into the clip, counting on through loops
        bool playing = false;
        bool pending = false;
        int pendingState = -1;
        float pendingNormalizedTime = 0.0f;
        // Resolved targets of the current state's tracks, in track order.
        std::vector<Handle<Transform>> positions, rotations, scales, actives;
    };

    [[nodiscard]] const Layer* GetLayer(int layer) const;
    [[nodiscard]] float StateSpeed(const Layer& layer) const;
    void StartState(Layer& layer, int state, float normalizedTime);
    void Apply(const Layer& layer);

    std::vector<Layer> layers;
    AnimatorSystem* system = nullptr;
};

}  // namespace gk
