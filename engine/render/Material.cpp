/*
 * Stores shader properties by name in three separate maps, for colours, floats and textures, so
 * one name can hold a value of each kind. Getters answer an unset name with a default and add no
 * entry for it; setters add or replace.
 */
#include "engine/render/Material.h"

namespace gk {

bool Material::HasColor(std::string_view property) const {
    return colors.find(property) != colors.end();
}

Color Material::GetColor(std::string_view property) const {
    auto found = colors.find(property);
    return found == colors.end() ? Color::white : found->second;
}

void Material::SetColor(std::string_view property, Color value) {
    // The maps are searched by string_view without building a string, but a stored key has to own
    // its characters.
    colors.insert_or_assign(std::string(property), value);
}

std::shared_ptr<Material> Material::UnlitTransparent(std::string materialName) {
    auto material = std::make_shared<Material>(std::move(materialName), RenderQueue::Transparent);
    material->lit = false;
    material->doubleSided = true;
    return material;
}

// Goes through GetColor and SetColor, so an unset property becomes stored: alpha 0.3 gives white
// at 0.3, and HasColor then turns true.
void Material::SetColorAlpha(std::string_view property, float alpha) {
    Color color = GetColor(property);
    color.a = alpha;
    SetColor(property, color);
}

bool Material::HasFloat(std::string_view property) const {
    return floats.find(property) != floats.end();
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto found = floats.find(property);
    return found == floats.end() ? fallback : found->second;
}

void Material::SetFloat(std::string_view property, float value) {
    floats.insert_or_assign(std::string(property), value);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto found = textures.find(property);
    // A texture stored as null reads the same as an unset one.
    return found == textures.end() ? nullptr : found->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures.insert_or_assign(std::string(property), std::move(texture));
}

Color Material::Tint() const {
    if (auto found = colors.find("_Color"); found != colors.end()) return found->second;
    if (auto found = colors.find("_MainColor"); found != colors.end()) return found->second;
    return Color::white;
}

}  // namespace gk
