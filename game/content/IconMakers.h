#pragma once
// A set of pictures painted by code, each by name: their names, one painted now, and a maker for
// each handed to the renderer so a picture is painted only when first drawn.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/Renderer.h"

namespace gk::content {

using IconMakers = std::vector<std::pair<std::string, std::function<Image()>>>;

[[nodiscard]] inline std::vector<std::string> NamesOf(const IconMakers& makers) {
    std::vector<std::string> names;
    for (const auto& [name, maker] : makers) names.push_back(name);
    return names;
}

// An empty image for a name the set does not hold.
[[nodiscard]] inline Image PaintFrom(const IconMakers& makers, std::string_view name) {
    for (const auto& [known, maker] : makers) {
        if (known == name) return maker();
    }
    return {};
}

// A sprite the renderer already has keeps its own.
inline void RegisterWith(Renderer& renderer, const IconMakers& makers) {
    for (const auto& [name, maker] : makers) {
        if (!renderer.HasSprite(name)) renderer.SetSpriteMaker(name, maker);
    }
}

}  // namespace gk::content
