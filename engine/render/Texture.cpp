/*
 * Builds textures on the CPU and answers questions about their pixels. Each procedural texture
 * passes a colour function to Make, which runs it once per pixel and wraps the image in a Texture.
 * Those functions layer several TiledNoise patterns, with seeds offset from the caller's so that
 * the layers differ, and turn them into colours through Mix. The same size, seed and colours
 * therefore repeat the same image. HalvedImage and MaxAlpha work on any image, not just the
 * generated ones.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace gk {
namespace {

// Noise that tiles over the texture: the pattern is read on a torus so the edges meet.
float TiledNoise(float u, float v, float frequency, uint32_t seed, int octaves) {
    constexpr float kTwoPi = 6.28318530718f;
    const float a = u * kTwoPi, b = v * kTwoPi;
    // Gives the circle a circumference equal to frequency: at 8 the radius is about 1.27, and u
    // going from 0 to 1 travels 8 units through the noise.
    const float r = frequency / kTwoPi;
    // Every lookup reads periodic functions of u and v only, so the pattern wraps at the edges.
    const glm::vec3 p(std::cos(a) * r, std::sin(a) * r, std::cos(b) * r);
    // The first point reads v through its cosine alone, which is the same at v and 1 - v, so by
    // itself it would mirror the pattern about the middle. The sine here breaks that symmetry, and
    // the shifted position and seed keep the two lookups apart.
    const glm::vec3 q(std::sin(b) * r, std::cos(a) * r + 17.0f, std::sin(a) * r);
    return FractalNoise3(p, seed, octaves) * 0.5f + FractalNoise3(q, seed + 7u, octaves) * 0.5f;
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

// Averages each 2 by 2 block into one pixel, never going below one pixel a side. The clamped
// coordinates matter for a side of 1, where both samples read the same row or column.
Image HalvedImage(const Image& image) {
    Image half(std::max(1, image.width / 2), std::max(1, image.height / 2));
    if (image.width <= 0 || image.height <= 0) return half;
    for (int y = 0; y < half.height; ++y) {
        const int y0 = std::min(2 * y, image.height - 1),
                  y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int x0 = std::min(2 * x, image.width - 1),
                      x1 = std::min(2 * x + 1, image.width - 1);
            const uint8_t *a = image.Pixel(x0, y0), *b = image.Pixel(x1, y0),
                          *c = image.Pixel(x0, y1), *d = image.Pixel(x1, y1);
            uint8_t* out = half.Pixel(x, y);
            for (int channel = 0; channel < 4; ++channel) {
                // Adding 2 rounds to nearest instead of down: a sum of 10 gives 3, not 2.
                out[channel] = static_cast<uint8_t>(
                    (a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
            }
        }
    }
    return half;
}

namespace {

template <class Shade>
std::shared_ptr<Texture> Make(int size, Shade&& shade) {
    size = std::max(size, 1);
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, so a size of 4 reads 0.125 to 0.875 and the step across
            // the tiled edge equals the others.
            const Color c = shade((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
            const Color32 b = Color32::FromColor(c);
            uint8_t* p = image.Pixel(x, y);
            p[0] = b.r;
            p[1] = b.g;
            p[2] = b.b;
            p[3] = b.a;
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

}  // namespace

// The scan is repeated only when version has moved on, so pixels changed without a new version
// keep the old answer. An empty image counts as fully opaque.
float Texture::MaxAlpha() const {
    if (maxAlphaVersion != version) {
        uint8_t most = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4) most = std::max(most, image.rgba[i]);
        maxAlpha = image.rgba.empty() ? 1.0f : static_cast<float>(most) / 255.0f;
        maxAlphaVersion = version;
    }
    return maxAlpha;
}

namespace ProceduralTexture {

std::shared_ptr<Texture> Noise(int size, uint32_t seed, Color dark, Color light) {
    return Make(
        size, [&](float u, float v) { return Mix(dark, light, TiledNoise(u, v, 8.0f, seed, 4)); });
}

std::shared_ptr<Texture> Wood(int size, uint32_t seed) {
    const Color early{0.36f, 0.25f, 0.15f, 1.0f}, late{0.20f, 0.13f, 0.08f, 1.0f},
        rot{0.10f, 0.08f, 0.06f, 1.0f};
    return Make(size, [&](float u, float v) {
        const float warp = TiledNoise(u, v, 3.0f, seed, 3);
        // A whole number of bands (14) across u lets the rings meet at the edges; the warp bends
        // them.
        const float rings = 0.5f + 0.5f * std::sin((u * 14.0f + warp * 4.0f) * 6.28318530718f);
        const float grain = TiledNoise(u * 1.0f, v, 24.0f, seed + 3u, 2);
        Color c = Mix(early, late, rings * 0.7f + grain * 0.3f);
        const float decay = TiledNoise(u, v, 5.0f, seed + 11u, 3);
        // Rot starts where decay passes 0.55 and stops at 0.8 from 0.75 up, so some wood colour
        // still shows through.
        return Mix(c, rot, std::clamp((decay - 0.55f) * 4.0f, 0.0f, 0.8f));
    });
}

std::shared_ptr<Texture> Rock(int size, uint32_t seed) {
    const Color deep{0.12f, 0.12f, 0.13f, 1.0f}, face{0.38f, 0.36f, 0.34f, 1.0f},
        wet{0.20f, 0.22f, 0.25f, 1.0f};
    return Make(size, [&](float u, float v) {
        const float body = TiledNoise(u, v, 6.0f, seed, 5);
        // Close to 0 where the noise crosses 0.5, which traces thin winding lines.
        const float crack = std::abs(TiledNoise(u, v, 10.0f, seed + 5u, 3) - 0.5f);
        Color c = Mix(deep, face, body);
        c = Mix(c, wet, TiledNoise(u, v, 3.0f, seed + 9u, 2));
        // Darkest on those lines, back to the full face colour about 0.07 away from them.
        return Mix(deep, c, std::clamp(crack * 14.0f, 0.0f, 1.0f));
    });
}

std::shared_ptr<Texture> Rust(int size, uint32_t seed) {
    const Color iron{0.22f, 0.22f, 0.23f, 1.0f}, rust{0.45f, 0.22f, 0.09f, 1.0f},
        scale{0.28f, 0.12f, 0.05f, 1.0f};
    return Make(size, [&](float u, float v) {
        const float blotch = TiledNoise(u, v, 5.0f, seed, 4);
        const float speck = TiledNoise(u, v, 30.0f, seed + 2u, 2);
        // Bare iron up to a blotch of 0.4, full rust from about 0.73.
        Color c = Mix(iron, rust, std::clamp((blotch - 0.4f) * 3.0f, 0.0f, 1.0f));
        return Mix(c, scale, std::clamp((speck - 0.6f) * 3.0f, 0.0f, 1.0f));
    });
}

}  // namespace ProceduralTexture

}  // namespace gk
