#pragma once
// The mine's sounds, made by code from fixed seeds: the same on every run, and none of them
// drawn from the game's shared generator. Mono clips at 44.1 kHz, to be placed in 3D.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace gk::content {

// A wall torch: a low roar of flame, a hiss, and crackles and snaps of burning pitch and wood.
// A seamless loop of some seconds.
[[nodiscard]] std::shared_ptr<AudioClip> TorchFireLoop(uint64_t seed = 0x70C4);
// The same loop count times, each starting at its own share of the way through, so that torches
// burning side by side do not play one sound in step (which rings hollow, like a comb filter).
[[nodiscard]] std::vector<std::shared_ptr<AudioClip>> TorchFireLoops(int count,
                                                                     uint64_t seed = 0x70C4);
// A draught down the shaft: rushing air that swells in gusts, a thin howl riding on it, and a
// rumble under it. A seamless loop.
[[nodiscard]] std::shared_ptr<AudioClip> WindDraughtLoop(uint64_t seed = 0x3D1);
// One blow of an iron pickaxe on rock: a hard click, the iron's ring, crunching stone and a
// few falling chips, in the mine's echo.
[[nodiscard]] std::shared_ptr<AudioClip> PickaxeOnStone(uint64_t seed = 0x91C);
// One heartbeat, lub-dub, deep and close; loops at beatsPerMinute.
[[nodiscard]] std::shared_ptr<AudioClip> Heartbeat(float beatsPerMinute = 66.0f,
                                                   uint64_t seed = 0x4EA7);

// A torch going out: a soft puff as the flame collapses, the long hiss of wet pitch that
// falls away, and the last sizzles and ticks of the embers.
[[nodiscard]] std::shared_ptr<AudioClip> FireExtinguish(uint64_t seed = 0xF1E5);
// A torch catching: a rising whoosh as the pitch takes the flame, a roar that swells in under
// it, and a spatter of first crackles.
[[nodiscard]] std::shared_ptr<AudioClip> FireIgnite(uint64_t seed = 0x16A1);
// A gust down a tunnel: rushing air that builds and holds, with the shaft's howl gliding on top
// in two voices. Some seconds longer than a gust, so that it can start anywhere in its first part.
[[nodiscard]] std::shared_ptr<AudioClip> GustHowl(uint64_t seed = 0x60A7);
// The vent fans running: the motor's hum, the beat of the blades through the air and the rush
// they push down the duct. A seamless loop at full speed; a source's pitch slows it.
[[nodiscard]] std::shared_ptr<AudioClip> FanHumLoop(uint64_t seed = 0xFA4);
// The fans' switch: the clack of a relay, then the motor winding up (starting) or down.
[[nodiscard]] std::shared_ptr<AudioClip> FanClick(bool starting, uint64_t seed = 0xC11C);
// An engine overload: a pop, then the crackle and buzz of arcing, dying in bursts.
[[nodiscard]] std::shared_ptr<AudioClip> OverloadSparks(uint64_t seed = 0x5BA4);
// Cranking the vent engine: the ratchet's pawl clicking over the teeth, the gears' grind and
// the iron ringing. A seamless loop.
[[nodiscard]] std::shared_ptr<AudioClip> EngineCrankLoop(uint64_t seed = 0xC4A);
// The vent engine's dynamo: a whine with its harmonics and a wavering buzz. A seamless loop;
// a source's pitch follows the engine's speed.
[[nodiscard]] std::shared_ptr<AudioClip> EngineWhineLoop(uint64_t seed = 0x3E1);
// One key of an old typewriter: the key's click, the type bar's clack on the platen and the
// body's knock. Seeds give slightly different keys.
[[nodiscard]] std::shared_ptr<AudioClip> TypingClick(uint64_t seed = 0x7E7);

}  // namespace gk::content
