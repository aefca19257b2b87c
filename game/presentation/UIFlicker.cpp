/*
 * Derives size and tint from two noise samples of the clock; the only state carried between frames
 * is the scale stored in Start.
 */
#include "game/presentation/UIFlicker.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace gk {

void UIFlicker::Start() {
    if (!image) image = GetComponent<UiImage>();
    baseScale = GetTransform().LocalScale();
}

void UIFlicker::Update() {
    const float t = GetEngine().time.UnscaledTime() * speed + seed;
    const float slow = ValueNoise3({t * 0.35f, seed, 0.0f}, 31u);
    const float fast = ValueNoise3({t, 0.0f, seed}, 37u);
    const float heat = Clamp01(0.6f * slow + 0.4f * fast);
    // Height follows heat, while width moves against the fast noise at half the depth. At
    // sizeDepth 0.14, a heat of 1 gives a height factor of 1.07.
    GetTransform().SetLocalScale(baseScale * glm::vec3(1.0f - sizeDepth * 0.5f * (fast - 0.5f),
                                                       1.0f + sizeDepth * (heat - 0.5f), 1.0f));
    if (image) image->color = Lerp(dim, bright, heat);
}

}  // namespace gk
