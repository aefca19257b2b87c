#pragma once
// The base of the UI tweens: one property of a UI element (or of a mesh) animated over a fixed
// time, forward or backward, after an optional delay, with a start and an end callback.
//
// Play -> delayed (until the delay has run out) -> running -> ended (progress >= 1, end
// callback) -> idle. Stop returns to idle from any state without the end callback; a new Play
// restarts from any state. Progress is not clamped: the last frame may apply a value above 1.
#include <functional>
#include "engine/core/Component.h"

namespace gk {

class UIEffect : public Component {
public:
    using Action = std::function<void()>;

    float _duration = 1.0f;
    float _delay = 0.0f;
    bool _playOnStart = false;
    bool _resetOnStart = true;
    bool _forward = true;
    bool _isPlaying = false;
    float _timer = 0.0f;
    float _delayTimer = 0.0f;
    Action _onStartAction;
    Action _onEndAction;

    // A delay of exactly 0 uses _delay. An empty callback clears the one set by an earlier play
    // unless keepAction is true.
    virtual void Play(float delay, bool forward, Action onStartAction = {}, Action onEndAction = {},
                      bool keepAction = false);
    // The element keeps its current state.
    virtual void Stop();
    virtual void ResetToStart() {}
    virtual void ResetToEnd() {}
    virtual void PlayForward() {}
    virtual void PlayBackwards() {}

    [[nodiscard]] bool IsOnEnd() const { return _timer >= 1.0f; }
    [[nodiscard]] bool IsOnStart() const { return _timer == 0.0f; }
    void TestPlay() { Play(0.0f, true); }

    void Update() override;

protected:
    // Puts the element in the state of progress t in the current direction.
    virtual void Apply(float t) = 0;
};

}  // namespace gk
