#pragma once
// The sounds of the roof coming down, made by code from fixed seeds like the rest of the mine's
// sounds: the rock on the skull, the ringing and the heart in the ears after it, grusk's lunge,
// and the cave-in's rumble. Mono clips at 44.1 kHz; CaveInAssets makes them once per run.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace gk::content {

// A rock on the head: a heavy blow heard from inside the skull, bone crunching, grit, and the
// ring it leaves.
[[nodiscard]] std::shared_ptr<AudioClip> StoneOnSkull(uint64_t seed = 0x5C011);
// Lying stunned: a high ringing that comes and goes, the heart slow and loud in the ears, water
// dripping somewhere, and something breathing in the dark.
[[nodiscard]] std::shared_ptr<AudioClip> Concussion(uint64_t seed = 0xC0C05);
// Grusk lunging: a wet roar from a chest the size of a barrel, tearing up into a shriek.
[[nodiscard]] std::shared_ptr<AudioClip> GruskRoar(uint64_t seed = 0x6A05C);
// The roof giving way: a groan in the rock, the crack, and the rumble of it coming down.
[[nodiscard]] std::shared_ptr<AudioClip> RoofComingDown(uint64_t seed = 0xCA7E);

struct CaveInAssets {
    std::shared_ptr<AudioClip> stoneOnSkull, concussion, rumble;
    std::shared_ptr<AudioClip> roars[2];

    [[nodiscard]] static const CaveInAssets& Get();
};

}  // namespace gk::content
