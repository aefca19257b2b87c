#pragma once
// The game's font (a TTF built into the binary) and its glyph atlas: glyphs are rasterised with
// stb_truetype on first use, at the pixel size they are drawn at, into one texture that every
// text shares (UI texts and text meshes alike), so a run of texts draws in one batch. A small
// white block in the corner lets plain-colour UI rectangles share that texture too.
//
// Sizes are the font's pixel height: ascent to descent spans `size` pixels.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

struct stbtt_fontinfo;

namespace gk {

// The bytes of the built-in TTF (generated at build time).
[[nodiscard]] std::span<const unsigned char> EmbeddedFontData();

struct AtlasGlyph {
    // Texture coordinates, v = 0 at the bottom row of the atlas (as the renderer samples).
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    // The bitmap's box in pixels from the pen on the baseline, y up: min is the bottom left.
    glm::vec2 boxMin{0.0f}, boxMax{0.0f};
    bool empty = true;  // nothing to draw (a space)
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;

    // The built-in font; an unreadable TTF gives a font whose glyphs are all empty.
    Font();
    explicit Font(std::span<const unsigned char> ttf);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] bool IsValid() const { return info != nullptr; }
    // How far the pen moves after the code point at this size, in the size's units.
    [[nodiscard]] float Advance(char32_t codepoint, float size) const;
    // Baseline to the top of the tallest glyph, as a fraction of the size.
    [[nodiscard]] float AscentFraction() const { return ascentFraction; }
    // The glyph rasterised at this pixel size (rasterised now when new).
    const AtlasGlyph& Glyph(char32_t codepoint, int pixelSize);
    // The centre of the white block, for untextured rectangles.
    [[nodiscard]] glm::vec2 WhiteUv() const;

    [[nodiscard]] const std::shared_ptr<Texture>& AtlasTexture() const { return atlas; }
    // True once the atlas ran out of room; ResetWhenFull starts it over (between frames).
    [[nodiscard]] bool IsFull() const { return full; }
    void ResetWhenFull();
    [[nodiscard]] int GlyphCount() const { return static_cast<int>(glyphs.size()); }

private:
    void ClearAtlas();

    std::unique_ptr<stbtt_fontinfo> info;
    float ascentFraction = 0.8f;
    float unitsToSize = 0.0f;  // font units to size units at size 1
    std::shared_ptr<Texture> atlas;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    AtlasGlyph missing;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool full = false;
    bool changed = false;

public:
    // Marks the atlas texture changed when glyphs were added since the last call (once a frame,
    // so a frame's new glyphs cost one upload).
    void FlushChanges();
};

}  // namespace gk
