#pragma once
// The mine's sounds, made by code from fixed seeds: the same on every run, and none of them
// drawn from the game's shared generator. Mono clips at 44.1 kHz, to be placed in 3D.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace gk::content {

// A wall torch: a low roar of flame, a hiss, and crackles and snaps of burning pitch and wood.
// A seamless loop of some seconds.
[[nodiscard]] std::shared_ptr<AudioClip> TorchFireLoop(uint64_t seed = 0x70C4);
// A draught down the shaft: rushing air that swells in gusts, a thin howl riding on it, and a
// rumble under it. A seamless loop.
[[nodiscard]] std::shared_ptr<AudioClip> WindDraughtLoop(uint64_t seed = 0x3D1);
// One blow of an iron pickaxe on rock: a hard click, the iron's ring, crunching stone and a
// few falling chips, in the mine's echo.
[[nodiscard]] std::shared_ptr<AudioClip> PickaxeOnStone(uint64_t seed = 0x91C);
// One heartbeat, lub-dub, deep and close; loops at beatsPerMinute.
[[nodiscard]] std::shared_ptr<AudioClip> Heartbeat(float beatsPerMinute = 66.0f, uint64_t seed = 0x4EA7);

}  // namespace gk::content
