#pragma once
// Text in the world: laid out like a UI text and drawn as glyph quads in the object's xy plane
// (x right, y up, readable from -z, seen from both sides), from the same font atlas as the UI.
// fontSize is the size the glyphs are rasterised at; characterSize is the world height of one
// fontSize unit's line, divided by fontSize (so characterSize 0.01 at fontSize 64 gives lines
// 0.64 units high). anchor places the text's box on the object's origin. Unlit, fogged, blended.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace gk {

class Mesh;

class TextMesh final : public Component {
public:
    std::string text;
    int fontSize = 64;
    float characterSize = 0.01f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float letterSpacing = 0.0f;
    float lineSpacing = 1.0f;
    bool richText = true;
    Color color = Color::white;
    bool fogged = true;

    // The glyph mesh the renderer built for the current text (null before the first frame).
    [[nodiscard]] const std::shared_ptr<Mesh>& BuiltMesh() const { return mesh; }

private:
    friend class Renderer;
    std::shared_ptr<Mesh> mesh;
    std::string builtKey;
};

}  // namespace gk
