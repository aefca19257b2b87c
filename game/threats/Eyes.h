#pragma once
// A pair of eyes in the dark: it waits unseen, fades in, blinks its lids now and then, fades out
// and, once its shows are used up, removes itself, telling its spawner. Chased away (Hide with
// forever), it is finished from whatever state it is in.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/render/MaterialRenderer.h"
#include "game/links/EyesControllerLink.h"

namespace gk {

class Eyes : public Component {
public:
    std::vector<Handle<MaterialRenderer>> eyes;  // the surfaces whose colour alpha is faded
    float showDurationMin = 5.0f, showDurationMax = 15.0f;
    float showTimeoutMin = 5.0f, showTimeoutMax = 10.0f;
    std::vector<Handle<Animator>> eyeUp;    // upper lids
    std::vector<Handle<Animator>> eyeDown;  // lower lids
    float blinkSpeed = 1.0f;
    float blinkTimeoutMin = 1.0f, blinkTimeoutMax = 2.0f;
    int showCount = 1;  // shows left; -1 once finished
    static inline const int shutterUp = Animator::StringToHash("shutterUp");
    static inline const int shutterDown = Animator::StringToHash("shutterDown");
    Handle<EyesControllerLink> controller;
    int spawnIndex = 0;
    float timerBlink = 0.0f, targetBlink = 0.0f;
    float timerShow = 0.0f, targetShow = 0.0f;
    float targetDuration = 0.0f;
    bool isActive = false;
    bool isShowing = false;

    void Hide(bool forever);
    void SetController(EyesControllerLink* ec, int si) {
        controller = ec;
        spawnIndex = si;
    }
    [[nodiscard]] int SpawnIndex() const { return spawnIndex; }
    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] bool IsShowing() const { return isShowing; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GenerateTimeShow();
    void GenerateTimeBlink();
    void SetAlpha(float alpha);
    Routine FadeAlpha(float from, float to, float duration);
};

}  // namespace gk
