#pragma once
// The night's opening: the camera is held at a start pose while the intro sound swells and
// fades, then it is handed to the night controller, which begins the night, and the player's
// hands slide down out of view before the intro objects are hidden.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/links/NightLink.h"

namespace gk {

class IntroAnimation : public Component {
public:
    Handle<Transform> cameraStartPivot;
    Handle<Transform> introHandsPivot;
    Handle<AudioSource> introAudio;  // only its volume is changed here
    Handle<NightLink> game;
    Handle<Transform> cameraTransform;
    float timer = 0.0f;

    // Hides the hands and the intro's own object.
    void Deactivate();
    Routine Intro();
    // Ramps the intro sound's volume from one level to another over speed seconds.
    Routine LerpAudio(float from, float to, float speed);

    void Start() override;
};

}  // namespace gk
