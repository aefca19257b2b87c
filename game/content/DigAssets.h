#pragma once
// The dig face's and the bomb's textures and sounds, made by code from fixed seeds once per run
// (a retry or the next night shares them), as NightAssets are.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

namespace gk::content {

struct DigAssets {
    static constexpr int kSlots = 6;

    // Per slot: the hewn face of its blocks, and the large and small cracks over it. A crack
    // texture's alpha says how weak a block must be before that crack shows: the cracks appear
    // as the overlay's cut-off falls (large: from 1 to 0.6, small: from 1 to 0.3).
    std::array<std::shared_ptr<Texture>, kSlots> hewnStone, cracks, cracksSmall;
    // The iron-hard stone no pick can break.
    std::shared_ptr<Texture> ironStone;
    std::vector<std::shared_ptr<AudioClip>> ironOnStone;
    std::shared_ptr<AudioClip> crumble, clang, tick, blast;

    static const DigAssets& Get();
};

}  // namespace gk::content
