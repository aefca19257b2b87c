#pragma once
// The monsters' sounds, made by code once per run on first use (like NightAssets), so that a
// retry or the next night shares them.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace gk::content {

struct ThreatAssets {
    std::shared_ptr<AudioClip> moan, clawScrape, whispers, skitter, breathing, growl, rockBurst,
        killStinger, flashStinger, ambientStinger;

    [[nodiscard]] static const ThreatAssets& Get();
};

}  // namespace gk::content
