/*
 * Works out the whole curve once as a 256-entry table, and can tell whether a table leaves each
 * value as it was.
 */
#include "engine/render/BrightnessCurve.h"

#include <algorithm>
#include <cmath>

namespace gk {

BrightnessTable MakeBrightnessTable(float gamma) {
    if (!std::isfinite(gamma)) gamma = 1.0f;
    gamma = std::clamp(gamma, kMinimumGamma, kMaximumGamma);
    BrightnessTable table{};
    for (int v = 0; v < 256; ++v) {
        // At gamma 2 the value 64 gives 255 x sqrt(64 / 255), about 127.7, which is stored as 128.
        const double shown = 255.0 * std::pow(v / 255.0, 1.0 / gamma);
        table[static_cast<size_t>(v)] =
            static_cast<uint8_t>(std::clamp(std::lround(shown), 0L, 255L));
    }
    return table;
}

bool IsIdentity(const BrightnessTable& table) {
    for (int v = 0; v < 256; ++v) {
        if (table[static_cast<size_t>(v)] != v) return false;
    }
    return true;
}

}  // namespace gk
