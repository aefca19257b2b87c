#pragma once
// A flash scare, drawn on the screen rather than in the mine: when the player looks into one of
// its rooms (at once, without rooms), a monster's picture flashes up over the view and grows
// towards the viewer, the picture shakes, the screen darkens and a scare sound plays. A kill
// scare declares the night lost at the flash and opens the game-over screen when it is over.
// It runs by itself from its first frame; when it is over the picture is hidden, the fader keeps
// its colour and the object stays.
//
// With reduced flashes (the player's setting) the picture fades in rather than appearing at
// once, and the fader darkens from clear instead of flashing up in its own colour first.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/links/NightLink.h"
#include "game/links/Rooms.h"
#include "game/threats/SmoothShake.h"

namespace gk {

class Scare : public Component {
public:
    // How long the picture takes to come up with reduced flashes.
    static constexpr float kReducedFadeInSeconds = 0.5f;

    Handle<AudioSource> myAudio;
    std::vector<std::shared_ptr<AudioClip>> myClips;
    Handle<UiImage> fader;  // full screen, darkening towards faderColor
    Handle<UiImage> monsterImage;
    Color faderColor = Color::black;
    Handle<RectTransform> monster;  // the picture's rectangle, scaled up during the scare
    float scaleTarget = 12.0f;
    float scaleSpeed = 2.0f;  // the picture moves scaleSpeed / 30 of the remaining way a frame
    float fadeSpeed = 1.0f;   // the fader moves fadeSpeed / 30 of the remaining way a frame
    float audioDelay = 0.0f;
    bool isKillScare = false;
    std::vector<Rooms> blockedRooms;
    std::vector<Rooms> availableRooms;  // empty: the scare is ready at once
    float startDelay = 0.0f;
    float fadeDelay = 0.0f;
    float scareTime = 10.0f;
    Handle<SmoothShake> shake;
    float shakeTime = 3.0f;
    float fogTarget = -1.0f;
    float fogTargetSpeed = -1.0f;
    Handle<NightLink> game;
    Handle<Transform> cameraTransform;
    bool isReadyToScare = false;

    // Made and not yet over (waiting for its room, or flashing). For the automation's state.
    [[nodiscard]] bool IsScaring() const { return !hasEnded; }

    void Start() override;

private:
    [[nodiscard]] Rooms TargetRoom() const;
    Routine CheckScare();
    Routine AudioDelay();

    bool hasEnded = false;
};

}  // namespace gk
