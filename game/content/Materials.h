#pragma once
// Materials the scene builders share.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace gk {

// A lit material showing texture, tinted.
[[nodiscard]] std::shared_ptr<Material> Textured(std::string name, std::shared_ptr<Texture> texture,
                                                 Color tint = Color::white);

}  // namespace gk
