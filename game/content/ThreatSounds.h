#pragma once
// What the monsters sound like, made by code from fixed seeds like the rest of the mine's sounds:
// voices that are not quite voices (formant-filtered buzz and breath), claws and many legs on
// rock, breathing in the dark, and the stingers of the scares. Mono clips at 44.1 kHz.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace gk::content {

// --- Ambient sounds, heard through the tunnels -------------------------------------------------
// A long, low moan far down a tunnel: a throat's buzz through a slowly opening mouth, in the
// mine's echo.
[[nodiscard]] std::shared_ptr<AudioClip> MonsterMoan(uint64_t seed = 0x30A7);
// Claws dragged over rock in a few strokes, catching and chattering, with the tunnel's answer.
[[nodiscard]] std::shared_ptr<AudioClip> ClawScrape(uint64_t seed = 0xC1A5);
// Breathy whispers without words: short syllables of shaped breath, close by.
[[nodiscard]] std::shared_ptr<AudioClip> Whispers(uint64_t seed = 0x3415);
// Many hard legs skittering over stone, coming closer and going away.
[[nodiscard]] std::shared_ptr<AudioClip> Skitter(uint64_t seed = 0x5C17);

// --- The monsters themselves ---------------------------------------------------------------------
// Slow, heavy, wet breathing, two breaths with a groan in the out-breath. A seamless loop.
[[nodiscard]] std::shared_ptr<AudioClip> Breathing(uint64_t seed = 0xB4EA);
// A deep guttural growl that swells.
[[nodiscard]] std::shared_ptr<AudioClip> Growl(uint64_t seed = 0x640F);
// The rock bursting open: a deep blow, the crack of stone, and rubble coming down.
[[nodiscard]] std::shared_ptr<AudioClip> RockBurst(uint64_t seed = 0xB0057);

// --- Stingers
// -------------------------------------------------------------------------------------- A kill: a
// blow, a rasping shriek and a dissonant cluster over it, ringing on.
[[nodiscard]] std::shared_ptr<AudioClip> KillStinger(uint64_t seed = 0x51A6);
// A flash scare: everything at once, from the first sample, then falling away.
[[nodiscard]] std::shared_ptr<AudioClip> FlashStinger(uint64_t seed = 0xF1A5);
// An ambient scare: a low, beating swell of dread that breaks off in a breath.
[[nodiscard]] std::shared_ptr<AudioClip> AmbientStinger(uint64_t seed = 0xA3B1);

}  // namespace gk::content
