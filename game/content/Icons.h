#pragma once
// The night HUD's icons, painted by code with IconCanvas: white, worn shapes that the UI images
// tint (a fuel can, a bomb with its fuse, the yellow triangle and red octagon of the warnings, the
// pick, the hourglass and the struck-out flame they carry, a hint's frame, arrows, a staring eye,
// a pointing hand, the dawn of the escape, a control's plate). Register hands the renderer a maker
// for each, so an icon is painted only when something first draws it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Image.h"

namespace gk {
class Renderer;
}

namespace gk::content::Icons {

// The sprite name of every icon, as the night's HUD names them.
[[nodiscard]] const std::vector<std::string>& Names();
// The named icon, painted now; an empty image for a name without one.
[[nodiscard]] Image Paint(std::string_view name);
// A maker for each icon the renderer does not know yet (sprites given elsewhere win).
void Register(Renderer& renderer);

}  // namespace gk::content::Icons
