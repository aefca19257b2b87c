#pragma once
// The player's own heartbeat, heard as the monster meter fills: silent while the meter is low,
// then louder and quicker the higher it climbs. It holds still while the night is paused.

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "game/links/MonsterControllerLink.h"
#include "game/links/NightLink.h"

namespace gk {

class MeterHeartbeat : public Component {
public:
    Handle<MonsterControllerLink> monsterController;
    Handle<AudioSource> myAudio;  // loops one heartbeat
    float meterFrom = 45.0f;      // silent below this much meter
    float meterTo = 100.0f;       // loudest and quickest from here
    float volumeMax = 0.9f;
    float pitchMin = 1.0f;  // the clip's own pace at meterFrom
    float pitchMax = 2.1f;

    void Start() override;
    void Update() override;

private:
    Handle<NightLink> game;
};

}  // namespace gk
