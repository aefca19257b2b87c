#pragma once
// A material: the lit shader's named properties ("_Color", "_MainColor", "_Cutoff", "_MainTex",
// any float) and the queue it draws in. Renderers share one material or own an instance of it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace gk {

// Opaque first, then alpha-cutout, then transparent (blended, far to near).
enum class RenderQueue { Opaque, Cutout, Transparent };

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, RenderQueue queue = RenderQueue::Opaque)
        : name(std::move(materialName)), renderQueue(queue) {}
    // Drawn at its own colour, blended, from both sides: what text, sprites and particles start
    // from.
    [[nodiscard]] static std::shared_ptr<Material> UnlitTransparent(std::string materialName);

    std::string name;
    RenderQueue renderQueue = RenderQueue::Opaque;
    // Lit by the lights and the ambient colour; false: drawn at its own colour (flames, eyes).
    bool lit = true;
    bool fogged = true;
    // Drawn from behind as well (leaves, cloth, gratings); otherwise back faces are culled.
    bool doubleSided = false;
    // Transparent queue only: adds its colour (times alpha) to what lies behind (fire, sparks).
    bool additive = false;

    [[nodiscard]] bool HasColor(std::string_view property) const;
    // White when the property is not set.
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    // Only the alpha of the colour (white when unset), keeping its red, green and blue.
    void SetColorAlpha(std::string_view property, float alpha);
    [[nodiscard]] bool HasFloat(std::string_view property) const;
    [[nodiscard]] float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value);
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    // The tint the lit shader multiplies with: "_Color" when set, else "_MainColor", else white.
    [[nodiscard]] Color Tint() const;
    [[nodiscard]] std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    // Alpha below this is cut away in the cutout queue ("_Cutoff", 0.5 by default).
    [[nodiscard]] float Cutoff() const { return GetFloat("_Cutoff", 0.5f); }

    [[nodiscard]] const std::map<std::string, Color, std::less<>>& Colors() const { return colors; }
    [[nodiscard]] const std::map<std::string, float, std::less<>>& Floats() const { return floats; }

private:
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

}  // namespace gk
