#pragma once
// The gusts: every so often a gust goes down one tunnel: a wind zone and the gust emitter are
// placed there, the howl swells, the tunnel's torch light dims and its particles stir, and when
// the gust is over that torch is blown out. Runs in the menu too, where there is no night
// controller.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "game/links/LightFlickerLink.h"
#include "game/links/NightLink.h"
#include "game/links/TorchLink.h"
#include "game/links/WindLink.h"

namespace gk {

// windTimeoutMin and windTimeoutMax (least and most seconds between two gust checks, 12 and 30)
// and windChance (percent a check starts a gust, 100) come with the night's view of the wind.
class Wind : public WindLink {
public:
    Wind() {
        windTimeoutMin = 12.0f;
        windTimeoutMax = 30.0f;
        windChance = 100.0f;
    }

    // A gust switches one of these on at a time.
    std::vector<Handle<SceneObject>> windZones;
    Handle<ParticleSystem> windEmmiter;  // its children play and stop with it
    // Per tunnel, all as long as windPivots.
    std::vector<Handle<ParticleSystem>> affectedPS;
    std::vector<Handle<LightFlickerLink>> affectedLF;
    std::vector<Handle<TorchLink>> affectedTorches;
    std::vector<Handle<Transform>> windPivots;
    std::vector<Handle<Transform>> emmiterPivots;  // may be empty: the emitter stays put
    Handle<RawImage> fader;                        // optional; darkens during a gust
    float windDuration = 3.0f;
    bool torchOff = true;
    Handle<AudioSource> myAudio;  // its own clip is the gust
    float timer = 0.0f;
    float nextTimeout = 0.0f;
    Handle<NightLink> game;
    bool isActive = true;
    Handle<Transform> myTransform;

    // Ends gust checks for good and stops a gust where it stands.
    void Deactivate();
    // The gust.
    Routine WindUpdate();

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] float Frame() const;
    void ActivateZone(int index, bool value);
};

}  // namespace gk
