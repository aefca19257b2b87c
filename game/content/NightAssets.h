#pragma once
// The night's sounds and textures, made by code from fixed seeds. They are the same every time,
// so they are made once in a run (by the menu, which shares the mine's, or ahead of it while the
// loader waits, or by the first night) and every later night shares them.
// They are made beside it (engine/core/Work.h) while the scene is built: the textures are there
// when Get returns, the sounds are clips that stand for them until they are first played.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "game/content/NightSceneTuning.h"

namespace gk::content {

struct NightAssets {
    std::shared_ptr<Texture> rock, mud, wood, rust, cloth;
    // One fire loop per torch, each starting elsewhere in the same sound.
    std::vector<std::shared_ptr<AudioClip>> fireLoops;
    // And its own catch and hiss: the torches light together at the start of a night, and the
    // same clip four times over in step would ring hollow and four times too loud.
    std::vector<std::shared_ptr<AudioClip>> fireIgnites, fireExtinguishes;
    std::shared_ptr<AudioClip> draught, gust, fanHum, fanStart, fanStop, overload, engineCrank,
        engineWhine, heartbeat;

    // The run's assets, made on first use with the tuning's seeds and sizes.
    static const NightAssets& Get(const NightSceneTuning& tuning);
    // Forgets them once their work is done, so the next night makes them again (for measuring a
    // build from nothing).
    static void Clear();
};

}  // namespace gk::content
