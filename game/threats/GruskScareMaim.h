#pragma once
// The cave-in kill scare: when the player looks into one of its rooms, a rock drops from the roof
// onto the camera. The view is knocked down to the floor, a ghosting after-image of the screen
// pulses over it, the camera rides an animated mount (the player's head lolling on the ground),
// the screen blinks dark as the eyes fight to stay open, the monster grusk comes out of the dark
// and lunges, and scareTime seconds later the game-over screen opens. The after-images are
// copies of the screen that the CaptureScreen on the main camera takes, cross-faded on two raw
// images, each fresh copy holding the after-images before it.
//
// With reduced flashes (the player's setting) the blink follows faderCurveReduced when the
// template gives one: the eyes close and open slowly instead of fluttering.
//
// Fields are the template's values in the game's order, then what it finds for itself.

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/ui/UiImage.h"
#include "game/links/NightLink.h"
#include "game/links/Rooms.h"
#include "game/threats/CaptureScreen.h"

namespace gk {

class GruskScareMaim : public Component {
public:
    // How close the camera must come (across the floor) before the rock drops, and from how high.
    static constexpr float kDropDistance = 2.5f;
    static constexpr float kDropHeight = 8.0f;
    // The monster is that close when it lunges.
    static constexpr float kLungeDistance = 9.0f;

    Handle<AudioSource> myAudioAmbient;
    Handle<AudioSource> myAudioJump;
    std::vector<std::shared_ptr<AudioClip>> myClipsJump;
    std::shared_ptr<AudioClip> myClipMaim;
    Handle<Transform> animatedCameraTransform;
    Handle<Animator> animationCamera;  // plays "main"
    Handle<SceneObject> grusk;
    Handle<Animator> gruskAnimator;
    Handle<Transform> avalancheBlock;  // with a rigid body, kinematic until it drops
    std::array<Handle<RawImage>, 2> blurImage;
    Handle<UiImage> fader;
    Color faderColor = Color::black;
    AnimationCurve faderCurve;
    float fadeSpeed = 1.0f;
    float audioDelay = 0.0f;
    float audioJumpDelay = 0.0f;
    bool isKillScare = false;
    std::vector<Rooms> blockedRooms;
    std::vector<Rooms> availableRooms;  // empty: the scare is ready at once
    float startDelay = 0.0f;
    float fadeDelay = 0.0f;
    float scareTime = 10.0f;
    Handle<NightLink> game;
    Handle<Transform> cameraTransform;
    bool isReadyToScare = false;
    Handle<CaptureScreen> captureScreen;
    int blurIndex = 0;

    // Not the game's own state: the blink with reduced flashes (no keys: the same as faderCurve).
    AnimationCurve faderCurveReduced;

    // Made and not yet over: waiting for its room, or maiming until the game-over screen opens.
    // For the automation's state lines.
    [[nodiscard]] bool IsScaring() const { return !hasEnded; }

    void Start() override;
    // "StoneHit": the rock has hit (sent up by the rock's collision).
    bool ReceiveMessage(std::string_view message) override;
    void StoneHit();

private:
    [[nodiscard]] Rooms TargetRoom() const;
    [[nodiscard]] CameraLink* Mover() const;
    Routine CheckScare();
    Routine DeathCameraUpdate(glm::vec3 pos);
    Routine CameraMaimUpdate();
    Routine BlurAlphaUpdate();
    Routine BlurAlphaOff();
    Routine CameraAnimationUpdate();
    Routine FaderBlink();
    Routine AudioDelay();
    void SetBlurAlpha(int layer, float alpha);

    bool hasEnded = false;
    RoutineHandle blurAlphaRoutine;
};

}  // namespace gk
