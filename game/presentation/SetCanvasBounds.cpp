/*
 * Converts the screen rectangle to panel anchor fractions when it changes.
 */
#include "game/presentation/SetCanvasBounds.h"

#include "engine/core/Engine.h"

namespace gk {

void SetCanvasBounds::Update() {
    const glm::vec2 screen(GetEngine().GetPlatform().ScreenSize());
    const Rect area{0.0f, 0.0f, screen.x, screen.y};
    // Without a panel the area is not recorded, so a panel set later still gets fitted.
    if (area == lastSafeArea || !panel) return;
    panel->anchorMin = {area.x / screen.x, area.y / screen.y};
    panel->anchorMax = {(area.x + area.width) / screen.x, (area.y + area.height) / screen.y};
    lastSafeArea = area;
}

}  // namespace gk
