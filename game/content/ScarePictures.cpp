#include "game/content/ScarePictures.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace gk::content::ScarePictures {
namespace {

struct Rgba {
    glm::vec3 colour{0.0f};
    float alpha = 0.0f;
};

// Roughly the distance to an ellipse's edge (negative inside), in picture units.
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    const glm::vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// 1 well inside, 0 well outside, over a soft edge of that width.
float Inside(float distance, float soft) {
    return std::clamp(0.5f - distance / soft, 0.0f, 1.0f);
}

// A tooth: a thin spike from its root towards the tip.
float Tooth(glm::vec2 p, glm::vec2 root, glm::vec2 tip, float width) {
    const glm::vec2 along = tip - root;
    const float t = std::clamp(glm::dot(p - root, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::length(p - (root + along * t)) - width * (1.0f - t);
}

float Grain(glm::vec2 p, float scale, uint32_t seed) {
    return FractalNoise2(p * scale, seed, 4);
}

// Thin dark cracks where the noise crosses its middle.
float Cracks(glm::vec2 p, uint32_t seed) {
    return std::clamp(1.0f - std::abs(FractalNoise2(p * 5.0f, seed, 3) - 0.5f) * 40.0f, 0.0f, 1.0f);
}

Rgba Gaunt(glm::vec2 p) {
    const float skull = std::min(Ellipse(p, {0.0f, 0.12f}, {0.5f, 0.68f}),
                                 Ellipse(p, {0.0f, -0.42f}, {0.36f, 0.5f}));
    Rgba out;
    out.alpha = Inside(skull, 0.12f);
    if (out.alpha <= 0.0f) return out;
    // Lit from below and in front: the chin and cheekbones catch it, the brow goes dark.
    const float light = std::clamp(0.75f - 0.45f * p.y - 0.6f * std::abs(p.x), 0.1f, 1.0f);
    float tone = (0.55f + 0.35f * Grain(p, 7.0f, 5)) * light;
    tone *=
        1.0f - 0.6f * Inside(Ellipse({std::abs(p.x), p.y}, {0.3f, -0.18f}, {0.12f, 0.2f}), 0.15f);
    tone *= 1.0f - 0.7f * Cracks(p, 9);
    glm::vec3 colour = glm::vec3(0.86f, 0.8f, 0.7f) * tone;
    // Sockets sunk deep, each with a point of light far in.
    const glm::vec2 eye{std::abs(p.x), p.y};
    const float socket = Inside(Ellipse(eye, {0.21f, 0.2f}, {0.14f, 0.1f}), 0.08f);
    colour *= 1.0f - 0.95f * socket;
    const float pupil = Inside(Ellipse(eye, {0.2f, 0.19f}, {0.022f, 0.03f}), 0.015f);
    colour = glm::mix(colour, glm::vec3(1.0f, 0.93f, 0.7f), pupil);
    // Two slits for a nose.
    colour *= 1.0f - 0.8f * Inside(Ellipse(eye, {0.035f, -0.05f}, {0.015f, 0.06f}), 0.02f);
    // The mouth hanging open, black and wet red at the back, ringed with needles.
    const float mouth = Ellipse(p, {0.0f, -0.5f}, {0.19f, 0.32f});
    colour = glm::mix(colour, glm::vec3(0.09f, 0.01f, 0.01f) * (1.0f - 0.5f * Grain(p, 12, 3)),
                      Inside(mouth, 0.04f));
    float teeth = 1e9f;
    for (int i = 0; i < 18; ++i) {
        const float a = static_cast<float>(i) / 18.0f * 6.2831853f;
        const glm::vec2 rim =
            glm::vec2(0.0f, -0.5f) + glm::vec2(std::sin(a) * 0.19f, std::cos(a) * 0.32f);
        const glm::vec2 tip =
            glm::mix(rim, glm::vec2(0.0f, -0.5f), 0.28f + 0.12f * std::sin(a * 7.0f));
        teeth = std::min(teeth, Tooth(p, rim, tip, 0.014f));
    }
    colour = glm::mix(colour, glm::vec3(0.82f, 0.76f, 0.6f) * light, Inside(teeth, 0.006f));
    out.colour = colour;
    return out;
}

Rgba Grin(glm::vec2 p) {
    const float head = Ellipse(p, {0.0f, 0.0f}, {0.66f, 0.82f});
    Rgba out;
    out.alpha = Inside(head, 0.15f);
    if (out.alpha <= 0.0f) return out;
    // Almost all shadow; a red glow from one side picks out the cheek and the brow.
    const float side = std::clamp((p.x + 0.1f) * 1.4f, 0.0f, 1.0f);
    const float tone = (0.04f + 0.5f * side * side) * (0.6f + 0.5f * Grain(p, 6.0f, 17));
    glm::vec3 colour = glm::vec3(0.9f, 0.36f, 0.22f) * tone * (1.0f - 0.6f * Cracks(p, 21));
    // Eyes wide open, bloodshot, the pupils pinpricks fixed on the viewer.
    const glm::vec2 eye{std::abs(p.x), p.y};
    const float white = Inside(Ellipse(eye, {0.25f, 0.2f}, {0.13f, 0.075f}), 0.02f);
    const glm::vec3 sclera = glm::mix(
        glm::vec3(0.92f, 0.88f, 0.8f), glm::vec3(0.7f, 0.1f, 0.08f),
        std::clamp(Cracks(p * 2.0f, 29) + 0.3f * glm::length(eye - glm::vec2(0.25f, 0.2f)) / 0.13f,
                   0.0f, 1.0f) *
            0.7f);
    colour = glm::mix(colour, sclera, white);
    colour *= 1.0f - Inside(Ellipse(eye, {0.24f, 0.2f}, {0.014f, 0.014f}), 0.008f);
    // The grin: a band bent up at both ends, packed with thin teeth.
    const float curve = -0.36f + 0.42f * p.x * p.x;
    const float band = std::abs(p.y - curve) - (0.07f - 0.08f * p.x * p.x);
    const float lips = Inside(std::max(band, std::abs(p.x) - 0.56f), 0.015f);
    const float gap = std::abs(std::fmod(std::abs(p.x) * 34.0f, 1.0f) - 0.5f);
    const float teeth = std::clamp((0.42f - gap) * 12.0f, 0.0f, 1.0f) *
                        std::clamp(1.0f - std::abs(p.y - curve) * 6.0f, 0.0f, 1.0f);
    const glm::vec3 mouth =
        glm::mix(glm::vec3(0.02f, 0.0f, 0.0f),
                 glm::vec3(0.8f, 0.74f, 0.58f) * (0.5f + 0.5f * side + 0.2f), teeth);
    out.colour = glm::mix(colour, mouth, lips);
    return out;
}

}  // namespace

Image Paint(const std::string& name, int size) {
    Image image(size, size);
    const bool grin = name == kGrin;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{(x + 0.5f) / size * 2.0f - 1.0f, 1.0f - (y + 0.5f) / size * 2.0f};
            const Rgba c = grin ? Grin(p) : Gaunt(p);
            uint8_t* pixel = image.Pixel(x, y);
            for (int i = 0; i < 3; ++i)
                pixel[i] =
                    static_cast<uint8_t>(std::lround(std::clamp(c.colour[i], 0.0f, 1.0f) * 255.0f));
            pixel[3] = static_cast<uint8_t>(std::lround(c.alpha * 255.0f));
        }
    }
    return image;
}

void Register(Renderer& renderer) {
    for (const char* name : {kGaunt, kGrin}) {
        if (!renderer.HasSprite(name))
            renderer.SetSpriteMaker(name, [name] { return Paint(name); });
    }
}

}  // namespace gk::content::ScarePictures
