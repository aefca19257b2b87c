/*
 * Works out a canvas's scale from the platform's screen size, asked for on each call and never
 * cached, and finds the outermost canvas above it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace gk {

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight) {
    // Keeps zero and negative sizes away from the division and the logarithms below.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite ratios cancel: double width, half height and match 0.5
    // give 1 and -1, so 0 and a scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return CanvasScaleFactor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::ScreenSize() const {
    return glm::vec2(GetEngine().GetPlatform().ScreenSize());
}

Rect Canvas::PixelRect() const {
    const glm::vec2 size = ScreenSize();
    return {0.0f, 0.0f, size.x, size.y};
}

Rect Canvas::SafeArea() const {
    const glm::vec4 area = GetEngine().GetPlatform().SafeArea();
    return {area.x, area.y, area.z, area.w};
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // Climbs to the top without stopping at the first canvas found, so the outermost wins.
    for (const Transform* at = GetTransform().GetParent(); at; at = at->GetParent()) {
        if (const Canvas* above = at->GetGameObject().GetComponent<Canvas>()) root = above;
    }
    return *root;
}

}  // namespace gk
