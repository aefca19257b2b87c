#pragma once
// Pieces the mine's sound makers share.

#include "engine/audio/Synth.h"
#include "engine/core/Random.h"

namespace gk::content {

// A burst of filtered noise that dies away fast: one crackle, click or chip.
[[nodiscard]] synth::Signal Burst(Random& random, float centreHz, float q, float decaySeconds);
// Seconds to the next event of a random process happening rate times a second on average.
[[nodiscard]] float NextGap(Random& random, float rate);

}  // namespace gk::content
