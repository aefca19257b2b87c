/*
 * Runs the clock shared by the tweens. Play arms the state; Update counts down the delay, then
 * advances _timer as a fraction of _duration and hands it to the subclass's Apply.
 */
#include "game/presentation/UIEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace gk {

void UIEffect::Play(float delay, bool forward, Action onStartAction, Action onEndAction,
                    bool keepAction) {
    GetGameObject().SetActive(true);
    _isPlaying = true;
    _timer = 0.0f;
    _forward = forward;
    _delayTimer = delay == 0.0f ? _delay : delay;
    if (onStartAction) {
        _onStartAction = std::move(onStartAction);
    } else if (!keepAction) {
        _onStartAction = nullptr;
    }
    if (onEndAction) {
        _onEndAction = std::move(onEndAction);
    } else if (!keepAction) {
        _onEndAction = nullptr;
    }
    // The start callback runs at once, before the delay and before the reset.
    if (_onStartAction) _onStartAction();
    if (_resetOnStart) {
        if (_forward) {
            ResetToStart();
        } else {
            ResetToEnd();
        }
    }
}

void UIEffect::Stop() {
    _isPlaying = false;
}

void UIEffect::Update() {
    if (!_isPlaying) return;
    const float deltaTime = GetEngine().time.DeltaTime();
    // With a delay of 0.05 and frames of 0.02, Apply first runs in the third frame.
    _delayTimer -= deltaTime;
    if (_delayTimer > 0.0f) return;
    // The frame in which the delay runs out already moves the tween.
    _timer += deltaTime / _duration;
    Apply(_timer);
    if (_timer >= 1.0f) {
        _isPlaying = false;
        if (_onEndAction) _onEndAction();
    }
}

}  // namespace gk
