#pragma once
// UI text: the string, its size, alignment, colour, spacing and wrapping, and the layout of its
// glyphs into lines. Glyph shapes and advances come from the font atlas, which the renderer owns;
// the layout takes the advances as a callback so it works (and is tested) without a font.
//
// Rich text: "<size=N>...</size>" draws the enclosed part at N pixels (tags nest); any other
// tag, or a size tag that does not close a matching one, is shown as written.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace gk {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A stretch of text drawn at one size.
struct TextRun {
    std::string text;  // UTF-8
    int size = 0;
    bool operator==(const TextRun&) const = default;
};

[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, int baseSize,
                                                 bool richText = true);
// The code points of UTF-8 text; a malformed sequence gives U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

// How far the pen moves after a glyph of this code point at this pixel size.
using GlyphAdvance = std::function<float(char32_t codepoint, int size)>;

struct TextLayoutSettings {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    glm::vec2 boxSize{0.0f};     // the rectangle the lines are aligned in
    bool wrap = true;            // break lines that are wider than the box
    float letterSpacing = 0.0f;  // added after every glyph but the last of a line
    float lineSpacing = 1.0f;    // line height = the line's largest size times this
    bool richText = true;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    int size = 0;
    float x = 0.0f;  // pen position from the box's left edge
    float advance = 0.0f;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;
    float height = 0.0f;
    float top = 0.0f;  // from the box's bottom edge, y up
    int size = 0;      // the largest size on the line
    [[nodiscard]] std::u32string Codepoints() const;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of all lines
};

// Lines break at '\n', and when wrapping at the last space that keeps the line inside the box
// (a word wider than the box breaks between letters). The spaces at a wrap are dropped.
[[nodiscard]] TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings,
                                    const GlyphAdvance& advance);

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float letterSpacing = 0.0f;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    // The settings for laying the text out in its rectangle (canvas units).
    [[nodiscard]] TextLayoutSettings LayoutSettings() const;
    [[nodiscard]] TextLayout Layout(const GlyphAdvance& advance) const {
        return LayoutText(text, LayoutSettings(), advance);
    }
};

}  // namespace gk
