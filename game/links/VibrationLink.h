#pragma once
// The phone's buzz at the blows a player should feel: a kill scare's strike and the bomb's blast.
// The part that strikes calls Vibrate; the player's settings (which live for the whole run) answer
// it, and buzz only while vibration is on. Nothing happens where nothing answers.

#include "engine/core/Component.h"

namespace gk {

class Scene;

class VibrationLink : public Component {
public:
    // How long one blow buzzes.
    static constexpr float kBlowSeconds = 0.4f;

    virtual void VibrateForBlow() = 0;

    // A blow to be felt, from any part of the scene.
    static void Vibrate(const Scene& scene);
};

}  // namespace gk
