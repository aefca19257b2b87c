#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (0..1 on each axis); equal anchors pin the
// element to a point, spread anchors stretch it with the parent. The offsets are the distances,
// in canvas units, from the anchor corners to the element's own corners; anchoredPosition and
// sizeDelta say the same thing as the pivot's distance from the anchor point and the size beyond
// the anchors' span. The element's object keeps its Transform: its local scale scales the
// rectangle about the pivot (and everything below it); position and rotation are not used here.
//
// The parent rectangle is that of the nearest ancestor with a RectTransform; the root canvas
// fills the screen. Screen rectangles are in pixels with (0, 0) at the bottom left.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace gk {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    [[nodiscard]] glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    [[nodiscard]] glm::vec2 OffsetMax() const {
        return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
    }
    // Moves one corner, keeping the other where it is.
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    // Anchors at both corners of the parent and no offsets: the element fills its parent.
    void Stretch();

    // The rectangle in canvas units, relative to the pivot (as laid out, before scale).
    [[nodiscard]] Rect LocalRect() const;
    // The rectangle on the screen, in pixels, computed from the parents each time it is asked.
    [[nodiscard]] Rect ScreenRect() const;
    // Pixels per canvas unit for this element's children (canvas scale times local scales).
    [[nodiscard]] glm::vec2 PixelScale() const;
    [[nodiscard]] bool ContainsScreenPoint(glm::vec2 point) const {
        return ScreenRect().Contains(point);
    }
    // Pixels per canvas unit in the parent's space: how far one unit of anchoredPosition moves.
    [[nodiscard]] glm::vec2 ParentPixelScale() const;
    // A point in this element's own space (canvas units from its pivot, its scale included) and
    // the same point on the screen.
    [[nodiscard]] glm::vec2 LocalToScreenPoint(glm::vec2 local) const;
    [[nodiscard]] glm::vec2 ScreenToLocalPoint(glm::vec2 screen) const;

    // Children draw, and take touches, only inside this rectangle (nested ones inside all of
    // them). A scroll view sets it on its viewport while it is enabled.
    [[nodiscard]] bool ClipsChildren() const { return clipsChildren; }
    void SetClipsChildren(bool value) { clipsChildren = value; }

    // A rectangle on the screen and the pixels per canvas unit inside it.
    struct Placed {
        Rect rect;
        glm::vec2 scale{1.0f};
    };
    // Where this element goes inside a parent placed so (a root canvas ignores the parent).
    [[nodiscard]] Placed PlaceIn(const Placed& parent) const;
    // The same for an element known not to be a root canvas.
    [[nodiscard]] Placed PlaceInParent(const Placed& parent) const;

private:
    [[nodiscard]] Placed Place() const;
    [[nodiscard]] Placed ParentPlace() const;

    bool clipsChildren = false;
};

}  // namespace gk
