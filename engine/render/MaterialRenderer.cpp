/*
 * Copies the shared material on the first request to change it, then returns that copy until
 * another shared material is set.
 */
#include "engine/render/MaterialRenderer.h"

namespace gk {

Material& MaterialRenderer::GetMaterial() {
    if (!ownsInstance) {
        auto instance = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                       : std::make_shared<Material>();
        instance->name += " (Instance)";
        sharedMaterial = std::move(instance);
        ownsInstance = true;
    }
    return *sharedMaterial;
}

}  // namespace gk
