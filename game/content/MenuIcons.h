#pragma once
// The menu's and the loader's pictures, painted by code with IconCanvas: a flame (the loader's
// and the title's), a toggle's tick, a slider's handle, a speech bubble, and the story intro's
// closing picture, in colour. Register hands the renderer a maker for each, so a picture is
// painted only when something first draws it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Image.h"

namespace gk {
class Renderer;
}

namespace gk::content::MenuIcons {

[[nodiscard]] const std::vector<std::string>& Names();
// The named picture, painted now; an empty image for a name without one.
[[nodiscard]] Image Paint(std::string_view name);
void Register(Renderer& renderer);

}  // namespace gk::content::MenuIcons
