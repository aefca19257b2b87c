/*
 * Builds a new material on each call, with the texture under "_MainTex" and the tint under
 * "_Color".
 */
#include "game/content/Materials.h"

namespace gk {

std::shared_ptr<Material> Textured(std::string name, std::shared_ptr<Texture> texture, Color tint) {
    auto material = std::make_shared<Material>(std::move(name));
    material->SetTexture("_MainTex", std::move(texture));
    material->SetColor("_Color", tint);
    return material;
}

}  // namespace gk
