#pragma once
// The dig face's and the bomb's sounds, made by code from fixed seeds (none from the game's
// shared generator). Mono clips at 44.1 kHz, to be placed in 3D.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace gk::content {

// Blows of the pickaxe on stone (PickaxeOnStone), each from a seed of its own: a block picks one
// at random for every strike it takes, so a dig never rings like a loop.
[[nodiscard]] std::vector<std::shared_ptr<AudioClip>> IronOnStoneBlows(int count,
                                                                       uint64_t seed = 0x1205);
// A block giving way: a crack through the stone, then the rumble and patter of it falling apart
// and the grit trickling after.
[[nodiscard]] std::shared_ptr<AudioClip> StoneCrumble(uint64_t seed = 0xC2B1);
// Iron on iron-hard rock: a bright clang that rings on, with a scrape of the point skidding off.
// What an unbreakable block and a critical hit sound like.
[[nodiscard]] std::shared_ptr<AudioClip> IronClang(uint64_t seed = 0xC1A6);
// One tick of the bomb's clockwork: a small dry click with a tinny ring of its case.
[[nodiscard]] std::shared_ptr<AudioClip> ClockTick(uint64_t seed = 0x71C);
// The blast: a crack, the boom's deep thump and roar, and the rock coming down after it, in the
// tunnel's long echo.
[[nodiscard]] std::shared_ptr<AudioClip> Blast(uint64_t seed = 0xB1A5);

}  // namespace gk::content
