#pragma once
// Textures in memory (RGBA8, top row first) and the procedural ones the content makes at load.

#include <cstdint>
#include <memory>

#include "engine/render/RenderVersion.h"

#include "engine/core/Image.h"
#include "engine/math/Color.h"

namespace gk {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    explicit Texture(Image pixels) : image(std::move(pixels)) {}

    Image image;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    [[nodiscard]] int Width() const { return image.width; }
    [[nodiscard]] int Height() const { return image.height; }
    // Call after changing the pixels: the GPU copy is made again on the next draw.
    void MarkChanged() { version = NextRenderVersion(); }
    [[nodiscard]] uint64_t Version() const { return version; }
    // The largest alpha of its pixels, 0..1 (read again after MarkChanged).
    [[nodiscard]] float MaxAlpha() const;

private:
    uint64_t version = NextRenderVersion();
    mutable uint64_t maxAlphaVersion = 0;
    mutable float maxAlpha = 1.0f;
};

// The next smaller copy of a picture for surfaces seen from afar: half its size on each axis
// (at least 1), every pixel the mean of the 2x2 it stands for (a row or column left over at an
// odd edge is dropped). Renderers make a filtered texture's smaller copies with it, so no GPU
// needs a program of its own to make them.
[[nodiscard]] Image HalvedImage(const Image& image);

namespace ProceduralTexture {

// Grey fractal noise between the two colours.
[[nodiscard]] std::shared_ptr<Texture> Noise(int size, uint32_t seed, Color dark, Color light);
// Timber: rings and grain along v, with darker rot patches.
[[nodiscard]] std::shared_ptr<Texture> Wood(int size, uint32_t seed);
// Wet rock: layered noise with cracks.
[[nodiscard]] std::shared_ptr<Texture> Rock(int size, uint32_t seed);
// Rusted iron: dark metal eaten by orange-brown rust blotches.
[[nodiscard]] std::shared_ptr<Texture> Rust(int size, uint32_t seed);

}  // namespace ProceduralTexture

}  // namespace gk
