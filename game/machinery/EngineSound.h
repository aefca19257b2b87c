#pragma once
// The vent engine as it is heard: the crank's ratchet while the start button is held, and the
// dynamo's whine, which spins up while the engine is cranked and winds down once it is let go.
// An overload stops the crank at once; the whine runs down as after a release.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/links/NightLink.h"

namespace gk {

class EngineSound : public Component {
public:
    Handle<AudioSource> crankAudio;  // its own clip is the crank's loop
    Handle<AudioSource> whineAudio;  // its own clip is the dynamo's loop
    float spinUpSeconds = 1.2f;      // from rest to full speed while cranked
    float spinDownSeconds = 2.0f;    // from full speed to rest once let go
    float whineVolume = 0.5f;        // at full speed; it grows with the speed
    float whineRestPitch = 0.4f;     // the pitch it rises from; 1 at full speed
    float speed = 0.0f;              // the dynamo's, 0 (at rest) to 1
    Handle<NightLink> game;          // the night controller (none: silent)

    void Start() override;
    void Update() override;

private:
    void UpdateCrank(bool cranking);
    void UpdateWhine();
};

}  // namespace gk
