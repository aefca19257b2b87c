/*
 * One timer, timerShow, covers both the hidden wait and the visible spell, and Update compares it
 * with the random targets to fade in, blink and hide. Hide counts down the shows and either draws
 * new times or marks the eyes finished with a showCount of -1. FadeAlpha checks that mark when it
 * ends and destroys the object, and OnDestroy then reports the zone index to the controller.
 */
#include "game/threats/Eyes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace gk {

void Eyes::Awake() {
    SetAlpha(0.0f);
}

void Eyes::Start() {
    GenerateTimeShow();
}

void Eyes::SetAlpha(float alpha) {
    for (const Handle<MaterialRenderer>& eye : eyes) {
        if (eye) eye->GetMaterial().SetColorAlpha("_Color", alpha);
    }
}

void Eyes::GenerateTimeShow() {
    Random& random = GetEngine().random;
    isActive = true;
    timerShow = 0.0f;
    targetShow = random.Range(showTimeoutMin, showTimeoutMax);
    targetDuration = random.Range(showDurationMin, showDurationMax);
}

void Eyes::GenerateTimeBlink() {
    targetBlink = GetEngine().random.Range(blinkTimeoutMin, blinkTimeoutMax);
}

void Eyes::Update() {
    if (!isActive) return;
    const float dt = GetEngine().time.DeltaTime();
    timerShow += dt;
    // With a wait of 7 and a duration of 10, the eyes begin to appear after 7 seconds and hide
    // after 17.
    if (timerShow <= targetShow) return;
    if (!isShowing) {
        isShowing = true;
        StartRoutine("FadeAlpha", FadeAlpha(0.0f, 1.0f, 1.0f));
        timerBlink = 0.0f;
        GenerateTimeBlink();
        return;
    }
    timerBlink += dt;
    if (timerBlink > targetBlink) {
        for (const Handle<Animator>& lid : eyeUp) {
            if (!lid) continue;
            lid->speed = blinkSpeed;
            lid->Play(shutterUp);
        }
        for (const Handle<Animator>& lid : eyeDown) {
            if (!lid) continue;
            lid->speed = blinkSpeed;
            lid->Play(shutterDown);
        }
        timerBlink = 0.0f;
        GenerateTimeBlink();
    }
    if (timerShow > targetShow + targetDuration) Hide(false);
}

// With showCount at 2, the first ordinary call leaves 1 and draws another wait; the second reaches
// 0, which is stored as -1. Eyes not showing have nothing to fade, so finished ones are destroyed
// at once.
void Eyes::Hide(bool forever) {
    if (forever) {
        showCount = -1;
        isActive = false;
    } else if (--showCount <= 0) {
        showCount = -1;
        isActive = false;
    }
    if (!isShowing) {
        if (showCount < 0) Destroy(GetGameObject());
        return;
    }
    StartRoutine("FadeAlpha", FadeAlpha(1.0f, 0.0f, 1.0f));
    isShowing = false;
    // Runs as the fade-out starts, so the next wait includes the fade's second.
    if (showCount > 0) GenerateTimeShow();
}

Routine Eyes::FadeAlpha(float from, float to, float duration) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += GetEngine().time.DeltaTime() / duration;
        // The cap makes the last step land exactly on the end value, even after a long frame.
        SetAlpha(Lerp(from, to, std::min(t, 1.0f)));
        co_await NextFrame();
    }
    if (showCount < 0) Destroy(GetGameObject());
}

void Eyes::OnDestroy() {
    // A scene unload may have taken the spawner first.
    if (controller) controller->EyesDestroyed(spawnIndex);
}

}  // namespace gk
