/*
 * Draws glyphs on demand into one shared atlas texture and remembers where each one lies. Glyph
 * looks in the cache first, then rasterises with stb_truetype into rows called shelves, filled
 * left to right and stacked downwards. New pixels only set a flag, and FlushChanges must run
 * before drawing for the texture to be marked as changed. When a glyph finds no room the atlas is
 * flagged full, and ResetWhenFull, called between frames, empties it.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace gk {

extern const unsigned char kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;

std::span<const unsigned char> EmbeddedFontData() {
    return {kEmbeddedFont, kEmbeddedFontSize};
}

namespace {

// The empty texel to the right of and below each glyph keeps bilinear filtering from picking up
// its neighbour.
constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;

}  // namespace

Font::Font() : Font(EmbeddedFontData()) {}

Font::Font(std::span<const unsigned char> ttf) {
    Image image(kAtlasSize, kAtlasSize);
    atlas = std::make_shared<Texture>(std::move(image));
    atlas->filterMode = FilterMode::Bilinear;
    atlas->wrapMode = WrapMode::Clamp;
    auto font = std::make_unique<stbtt_fontinfo>();
    // Empty or unreadable font data leaves info null: advances are then 0 and Glyph returns the
    // missing glyph, but the atlas and its white block still work.
    const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset >= 0 && stbtt_InitFont(font.get(), ttf.data(), offset) != 0) {
        info = std::move(font);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
        // Descent is negative below the baseline, so this is the full height. An ascent of 800 and
        // a descent of -200 give 1000 units, an ascent fraction of 0.8 and a scale of 0.001 per
        // unit.
        const float span = static_cast<float>(ascent - descent);
        if (span > 0.0f) {
            ascentFraction = static_cast<float>(ascent) / span;
            unitsToSize = 1.0f / span;
        }
    }
    ClearAtlas();
}

Font::~Font() = default;

// Forgets all glyphs, so references and UVs handed out earlier must not be used afterwards.
void Font::ClearAtlas() {
    std::vector<uint8_t>& px = atlas->image.rgba;
    for (size_t i = 0; i < px.size(); i += 4) {
        // Clear texels are white, not black, so filtering at a glyph's edge fades the alpha
        // without darkening the colour.
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = 0;
    }
    for (int y = 0; y < kWhiteBlock; ++y) {
        for (int x = 0; x < kWhiteBlock; ++x) atlas->image.Pixel(x, y)[3] = 255;
    }
    glyphs.clear();
    shelfX = kWhiteBlock + kPadding;
    shelfY = 0;
    shelfHeight = kWhiteBlock;
    full = false;
    changed = true;
}

void Font::ResetWhenFull() {
    if (full) ClearAtlas();
}

void Font::FlushChanges() {
    if (!changed) return;
    atlas->MarkChanged();
    changed = false;
}

// The middle of the white block, where filtering reads only white; v is flipped because image rows
// run downwards.
glm::vec2 Font::WhiteUv() const {
    const float centre = kWhiteBlock * 0.5f / kAtlasSize;
    return {centre, 1.0f - centre};
}

float Font::Advance(char32_t codepoint, float size) const {
    if (!info) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info.get(), static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * unitsToSize * size;
}

const AtlasGlyph& Font::Glyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The size is at most 512 and fits the low 16 bits, so each pair of codepoint and size has its
    // own key.
    const uint64_t key =
        (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
    if (!info) return missing;

    const float scale = unitsToSize * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const int cp = static_cast<int>(codepoint);
    stbtt_GetCodepointBitmapBox(info.get(), cp, scale, scale, &x0, &y0, &x1, &y1);
    AtlasGlyph glyph;
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without pixels, such as a space, or one too big for the atlas skips this block and
    // is cached as it stands.
    if (w > 0 && h > 0 && w + kPadding <= kAtlasSize && h + kPadding <= kAtlasSize) {
        if (shelfX + w + kPadding > kAtlasSize) {
            shelfY += shelfHeight + kPadding;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h + kPadding > kAtlasSize) {
            // No room: drawn empty until the atlas starts over between frames.
            full = true;
            // Not cached, so the glyph is tried again once the atlas has been cleared.
            return missing;
        }
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeCodepointBitmap(info.get(), coverage.data(), w, h, w, scale, scale, cp);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                atlas->image.Pixel(shelfX + x, shelfY + y)[3] =
                    coverage[static_cast<size_t>(y * w + x)];
            }
        }
        const float size = kAtlasSize;
        glyph.uvMin = {shelfX / size, 1.0f - (shelfY + h) / size};
        glyph.uvMax = {(shelfX + w) / size, 1.0f - shelfY / size};
        // The bitmap box has y growing downwards from the baseline; negating and swapping its ends
        // makes y grow upwards.
        glyph.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
        glyph.boxMax = {static_cast<float>(x1), static_cast<float>(-y0)};
        glyph.empty = false;
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        changed = true;
    }
    return glyphs.emplace(key, glyph).first->second;
}

}  // namespace gk
