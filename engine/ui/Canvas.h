#pragma once
// The root of a UI tree: it fills the screen and scales its elements from a reference
// resolution, so a layout made for one screen size fits any other.
//
// Scale with screen size: the scale factor blends the width ratio and the height ratio to the
// reference resolution (matchWidthOrHeight 0 follows the width, 1 the height) in log space, so
// 0.5 takes their geometric mean. Constant pixel size: scaleFactor as set.
// Canvases draw in sortingOrder (lower first); equal orders draw in creation order.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace gk {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    int sortingOrder = 0;

    // Pixels per canvas unit on the current screen.
    [[nodiscard]] float ScaleFactor() const;
    [[nodiscard]] glm::vec2 ScreenSize() const;
    // The canvas's own rectangle in pixels: the whole screen.
    [[nodiscard]] Rect PixelRect() const;
    // The part of the screen not covered by notches and rounded corners, in pixels.
    [[nodiscard]] Rect SafeArea() const;
    // The canvas at the top of the tree this one is in (itself when it is a root).
    [[nodiscard]] const Canvas& RootCanvas() const;
    [[nodiscard]] bool IsRootCanvas() const { return &RootCanvas() == this; }
};

// The scale factor for a screen of the given size (the rule above), exposed for layout tools.
[[nodiscard]] float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference,
                                      float matchWidthOrHeight);

}  // namespace gk
