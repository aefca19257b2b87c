#pragma once
// The monster meter and the scare director, one per night. The meter rises all night, faster for
// each torch burning low or blown out, sinks in the hub and drops with the scare button; it is
// ticked every fifth frame, each tick counting four frames' time (a "meter second" passes at
// four fifths of the clock). Above its threshold a timer runs, and each time it runs out a roll
// may start a kill scare, which ends the night. Apart from that, ambient monster sounds come at
// random intervals and ambient scares are taken from a pool, each used once before any repeats.
//
// The director reseeds the game's random generator from the engine's clock seed (low 32 bits)
// on its first frame, so that a given seed replays the night's scares exactly.
//
// Where a redraw is made until an index differs from the last one (an ambient clip, the first
// ambient scare after the pool is refilled), it stops after 30 redraws as the kill-scare choice
// does, so that a single clip or template still works.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "game/links/MonsterControllerLink.h"
#include "game/links/NightLink.h"
#include "game/progress/PlayerPreferences.h"
#include "game/threats/Monster.h"

namespace gk {

class MonsterController : public MonsterControllerLink {
public:
    // The most redraws made to avoid repeating the last pick.
    static constexpr int kMaxRedraws = 30;

    std::vector<Template> killTemplates;
    std::vector<Template> scareTemplates;  // each carries a Monster
    std::vector<std::shared_ptr<AudioClip>> ambientClips;
    Handle<AudioSource> myAudio;
    float ambientDelayMin = 15.0f, ambientDelayMax = 35.0f;
    float ambientScareChance = 25.0f;  // kept with the director's values; nothing reads it
    float ambientScareDelayMin = 15.0f, ambientScareDelayMax = 25.0f;
    float scareTimer = 0.0f;
    float ambientScareTimer = 0.0f;
    float ambientScareDelay = 0.0f;
    float ambientTimer = 0.0f;
    float curentScareOffDelay = 0.0f;
    bool isScareActive = false;
    bool isActive = false;
    int frameCounter = 0;
    int lastRandomMonster = 0;
    int lastAmbientSoundIndex = 0;
    Handle<NightLink> game;
    Handle<PlayerPreferences> playerPrefs;
    Handle<Monster> activeMonster;
    // The ambient templates not used since the pool was last filled, by their index in
    // scareTemplates.
    std::vector<int> monsterPoolList;

    void SetActive(bool state) override;
    void LowerScare(bool bonusActive) override;
    void EndAmbientScare() override;
    // Counts the frame down and answers whether a meter tick runs on it.
    bool FrameCheck();

    void Start() override;
    void Update() override;

private:
    void MeterTick(float d);
    [[nodiscard]] float TorchTerm(const TorchLink& torch) const;
    void KillScare();
    void AmbientScare();
    void FillPool();
    Routine AmbientUpdate();
    // A draw in [0, count) that differs from last when it can within kMaxRedraws redraws.
    int DrawOtherThan(int count, int last);
};

}  // namespace gk
