#pragma once
// Images drawn by a canvas (not the renderer's pixel Image): UiImage shows a sprite, or a plain
// colour without one, optionally filled only in part; RawImage shows a texture through a
// rectangle of its UV space.

#include <string>

#include "engine/ui/Graphic.h"

namespace gk {

class UiImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where a horizontal fill starts (0 left, 1 right) or a vertical one (0 bottom, 1 top).
    enum class FillOrigin { Start = 0, End = 1 };

    std::string sprite;  // the sprite's name in the renderer's atlas; empty draws a plain rectangle
    TextureId texture = 0;  // the texture the sprite comes from, once the renderer has loaded it
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool preserveAspect = false;

    [[nodiscard]] float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);  // clamped to [0, 1]

    // The part of the screen rectangle that is drawn: all of it for a simple image, the filled
    // part for a horizontal or vertical fill (a radial fill is cut by the renderer).
    [[nodiscard]] Rect FilledRect() const;

private:
    float fillAmount = 1.0f;
};

class RawImage : public Graphic {
public:
    TextureId texture = 0;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace gk
