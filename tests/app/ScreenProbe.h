#pragma once
// What a player's finger would reach at a point of the screen, and what is drawn there: through
// the same hit test as a touch and the same draw list as the renderer, so a test can ask the
// game as it is built instead of the wiring it was meant to have.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gk::test {

class ScreenProbe {
public:
    explicit ScreenProbe(Engine& engine) : engine(engine) {}

    // The graphic a touch at the point lands on; null when it would reach the world.
    [[nodiscard]] const Graphic* TouchReaches(glm::vec2 point) const {
        return RaycastTop(engine.scene, point);
    }
    // The button a touch at the point would press; null when none.
    [[nodiscard]] const Button* ButtonReached(glm::vec2 point) const {
        const Graphic* top = TouchReaches(point);
        return top ? top->GetGameObject().GetComponentInParent<Button>() : nullptr;
    }
    // The graphics drawn this frame, in draw order, with what the canvas groups leave of them.
    [[nodiscard]] std::vector<DrawEntry> Drawn() const {
        std::vector<DrawEntry> drawn;
        for (const DrawEntry& entry : BuildDrawList(engine.scene)) {
            if (entry.graphic->color.a * entry.groupAlpha > 0.05f && entry.rect.width > 0.0f &&
                entry.rect.height > 0.0f)
                drawn.push_back(entry);
        }
        return drawn;
    }
    // Whether the graphic is drawn this frame and not hidden by its groups.
    [[nodiscard]] bool IsDrawn(const Graphic& graphic) const {
        for (const DrawEntry& entry : Drawn()) {
            if (entry.graphic == &graphic) return true;
        }
        return false;
    }
    // The interactable buttons that are drawn, with their screen rectangles.
    [[nodiscard]] std::vector<const Button*> DrawnButtons() const {
        std::vector<const Button*> buttons;
        for (const DrawEntry& entry : Drawn()) {
            const auto* button = entry.graphic->GetGameObject().GetComponent<Button>();
            if (button && button->IsInteractable() && entry.groupsInteractable)
                buttons.push_back(button);
        }
        return buttons;
    }
    [[nodiscard]] static Rect ScreenRectOf(const Component& component) {
        return component.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
    }
    [[nodiscard]] glm::vec2 Screen() const { return glm::vec2(engine.GetPlatform().ScreenSize()); }
    // Whether the rectangle lies on the screen with that margin all round.
    [[nodiscard]] bool Inside(const Rect& rect, float margin) const {
        const glm::vec2 size = Screen();
        return rect.x >= margin && rect.y >= margin && rect.x + rect.width <= size.x - margin &&
               rect.y + rect.height <= size.y - margin;
    }
    // The screen point of a world point through the main camera (z: its distance in front).
    [[nodiscard]] glm::vec3 OnScreen(glm::vec3 world) const {
        return Camera::Main(engine)->WorldToScreenPoint(world);
    }

private:
    Engine& engine;
};

}  // namespace gk::test
