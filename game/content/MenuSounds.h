#pragma once
// The menu's and the story intro's sounds, made by code from fixed seeds (none drawn from the
// game's shared generator). Mono clips at 44.1 kHz.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace gk::content {

// The menu's music: a low drone in D minor that swells and sinks, a cold fifth above it, and now
// and then a far bell note from down the mine, all in the gallery's echo. A seamless loop.
[[nodiscard]] std::shared_ptr<AudioClip> MenuMusicLoop(uint64_t seed = 0x3E40);
// The hill coming down: a deep rumble that rolls in and dies, rock breaking and stones falling,
// then the dust settling in a ringing silence.
[[nodiscard]] std::shared_ptr<AudioClip> CaveInRumble(uint64_t seed = 0xCA7E);
// Something in the dark: a throaty groan, voiced and breathy, sliding down; closer is louder,
// longer and rasps more.
[[nodiscard]] std::shared_ptr<AudioClip> CreatureGroan(bool close, uint64_t seed = 0x6A0A);

}  // namespace gk::content
