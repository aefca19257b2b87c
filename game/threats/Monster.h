#pragma once
// A monster scare, made from a template by the scare director. It waits until the player looks
// into one of its rooms, then shows its model at its spawn point and plays it: the camera may be
// taken over, frozen and shaken, the fog thickened, the model faded in and out, an explosion set
// off that throws debris. A kill scare ends the night (Scared, then the game-over screen when its
// animation is over); an ambient one only frightens, then hides its model and tells the director
// that the next may come. Either way it removes its own object once its sound has died away.
//
// Fields are the template's values in the game's order, then what it finds for itself.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/links/NightLink.h"
#include "game/links/Rooms.h"
#include "game/threats/ExplosionLight.h"

namespace gk {

class Monster : public Component {
public:
    Handle<Transform> spawnPosition;  // where the model shows; its animator plays "main"
    Handle<AudioSource> myAudio;      // plays the intro sound and the scare sound
    std::vector<std::shared_ptr<AudioClip>> myClips;
    std::vector<std::shared_ptr<AudioClip>> myIntroClips;
    Handle<Transform> myGraphics;
    Handle<Animator> myGraphicsAnimator;  // optional, switched on when the scare plays
    Template explosionTemplate;           // optional explosion effect
    Handle<Transform> explosionPivot;
    Handle<ExplosionLight> explosionLight;
    std::vector<Handle<Rigidbody>> rigidbodies;  // debris the explosion throws
    std::vector<Handle<MaterialRenderer>> myRenderers;
    Handle<Transform> explosionForce;
    float explosionStrength = 30.0f;
    std::vector<Rooms> blockedRooms;
    std::vector<Rooms> availableRooms;
    std::vector<Rooms> blockedSpawnRooms;
    float audioDelay = 0.0f;
    float introAudioDelay = 0.0f;
    float startDelay = 0.0f;
    float freezeDelay = 0.0f;
    float freezeAngleY = 0.0f;
    float shakeDelay = 0.0f;
    float explosionDelay = 0.0f;
    float fogTarget = -1.0f;
    float fogTargetSpeed = -1.0f;
    float cameraMoveSpeed = -1.0f;
    float cameraRotateSpeed = -1.0f;
    Handle<Transform> cameraTarget;
    bool isKillScare = false;
    bool keepCamera = false;
    bool shakeCamera = false;
    bool freezeCamera = false;
    bool freezeCameraAngleY = false;
    bool explodeBomb = false;
    bool shouldFixForNotWideScreen = false;
    glm::vec3 fixOffset{0.0f};
    bool shouldFadeAlphaIn = false;
    float fadeAlphaInSpeed = 1.0f;
    bool shouldFadeAlphaOut = false;
    float fadeAlphaOutSpeed = 1.0f;
    float fadeAlphaOutDelay = 3.0f;
    Handle<ParticleSystem> particles;  // detached, stopped and removed at the end
    Handle<NightLink> game;
    Handle<Transform> cameraTransform;
    Handle<Animator> myAnimator;
    bool isReadyToScare = false;

    // The camera has gone to one of its rooms (never cleared).
    [[nodiscard]] bool IsReadyToScare() const { return isReadyToScare; }
    // Made and not yet over: waiting for its room or playing, until the game-over screen opens
    // (a kill) or the model vanishes (ambient). For the automation's state lines.
    [[nodiscard]] bool IsScaring() const { return !hasEnded; }

    void Start() override;

private:
    [[nodiscard]] Rooms TargetRoom() const;
    [[nodiscard]] CameraLink* Mover() const;
    Routine CheckScare();
    Routine AudioDelay();
    Routine IntroAudioDelay();
    Routine ShakeDelay();
    Routine ExplosionDelay();
    Routine FadeAlpha(bool fadeIn, float speed, float delay);
    Routine StopDelay();
    void PlayOneOf(const std::vector<std::shared_ptr<AudioClip>>& clips);

    bool hasEnded = false;
};

}  // namespace gk
