#pragma once
// The picture the fifth night ends on, painted by code: the hill the mine runs under at first
// light, its mouth blown open and black, grey mist in the valley and the sun not yet up.

#include "engine/core/Image.h"

namespace gk {
class Renderer;
}

namespace gk::content::LastNightPicture {

// The sprite's name.
inline constexpr const char* kName = "lastNight";

[[nodiscard]] Image Paint(int width = 960, int height = 540);
// Its maker, painted on its first draw (headless nights never pay for it).
void Register(Renderer& renderer);

}  // namespace gk::content::LastNightPicture
