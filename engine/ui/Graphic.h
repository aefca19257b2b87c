#pragma once
// Anything a canvas draws: a colour, and whether it catches touches (raycastTarget).
// Graphics draw canvas by canvas in sorting order, and inside a canvas in hierarchy order:
// depth first, each object before its children, children in sibling order; the graphics of one
// object in component order. What draws last is on top and takes the touch.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace gk {

class Canvas;
class RectTransform;
class Scene;

// A texture as the renderer knows it; 0 is none.
using TextureId = std::uint32_t;

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    [[nodiscard]] RectTransform* GetRectTransform() const;
    // The root canvas that draws this graphic; null when it is under none.
    [[nodiscard]] const Canvas* GetCanvas() const;
    // The colour as drawn: alpha times the alpha of the canvas groups above.
    [[nodiscard]] Color DrawColor() const;
    // True when a touch at this screen point lands on the graphic: it is a raycast target,
    // active, enabled, under a canvas, not let through by a canvas group, and the point is in
    // its rectangle and inside every clipping rectangle above it (scroll views).
    [[nodiscard]] virtual bool Raycast(glm::vec2 screenPoint) const;
};

// A graphic as drawn this frame: its screen rectangle, the part of the screen it may draw in
// and take touches in (none: all of it), and what the canvas groups above say.
struct DrawEntry {
    Graphic* graphic = nullptr;
    Rect rect;
    std::optional<Rect> clip;
    float groupAlpha = 1.0f;
    bool groupsBlockRaycasts = true;
    bool groupsInteractable = true;
};

// The live graphics of the scene in draw order, placed in one pass over the canvases.
[[nodiscard]] std::vector<DrawEntry> BuildDrawList(const Scene& scene);
[[nodiscard]] std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
// The top-most graphic that a touch at the point lands on; null when none.
[[nodiscard]] Graphic* RaycastTop(const Scene& scene, glm::vec2 screenPoint);

}  // namespace gk
