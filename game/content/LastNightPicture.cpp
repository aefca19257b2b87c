#include "game/content/LastNightPicture.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace gk::content::LastNightPicture {
namespace {

// The ridge of a hill at x (picture units, 0..1 across): its height from the bottom.
float Ridge(float x, float base, float height, float roughness, uint32_t seed) {
    return base + height * FractalNoise2({x * roughness, 0.5f}, seed, 5);
}

}  // namespace

Image Paint(int width, int height) {
    Image picture(width, height);
    const glm::vec3 skyHigh{0.33f, 0.38f, 0.47f}, skyLow{0.76f, 0.69f, 0.66f};
    const glm::vec3 sunGlow{1.0f, 0.86f, 0.72f};
    const glm::vec2 sun{0.7f, 0.38f};
    const float pixel = 1.0f / static_cast<float>(height);
    // 1 below an edge at that height, 0 above it, smooth over a pixel and a half.
    auto below = [pixel](float edge, float y) {
        return std::clamp((edge - y) / (1.5f * pixel) + 0.5f, 0.0f, 1.0f);
    };
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (int py = 0; py < height; ++py) {
        const float y = 1.0f - static_cast<float>(py) / (height - 1);  // 0 at the bottom
        for (int px = 0; px < width; ++px) {
            const float x = static_cast<float>(px) / (width - 1);
            // Sky: grey above, paler towards the hills, warm where the sun is coming.
            const float up = std::clamp((y - 0.3f) / 0.7f, 0.0f, 1.0f);
            glm::vec3 c = glm::mix(skyLow, skyHigh, std::pow(up, 0.8f));
            const float toSun = glm::length(glm::vec2((x - sun.x) * aspect, y - sun.y));
            c = glm::mix(c, sunGlow, 0.5f * std::exp(-toSun * 5.0f));
            const float cloud = FractalNoise2({x * 3.0f, y * 10.0f}, 17, 4);
            c = glm::mix(c, c * 1.1f, std::clamp((cloud - 0.55f) * 3.0f, 0.0f, 1.0f) * up);
            // Far ranges, palest farthest, with the valley mist between them.
            const float far = Ridge(x, 0.36f, 0.12f, 2.2f, 31);
            c = glm::mix(c, glm::vec3(0.47f, 0.49f, 0.55f), 0.7f * below(far, y));
            const float middle = Ridge(x, 0.24f, 0.16f, 2.8f, 37);
            c = glm::mix(c, glm::vec3(0.27f, 0.29f, 0.34f), below(middle, y));
            const float mist = std::exp(-std::abs(y - middle + 0.05f) * 22.0f);
            c = glm::mix(c, glm::vec3(0.72f, 0.72f, 0.74f), 0.5f * mist);
            // The near hill, the mine under it: a ragged crest with a few dead trees on it.
            const float crest = 0.06f + 0.4f * std::exp(-std::pow((x - 0.32f) / 0.33f, 2.0f)) +
                                0.025f * FractalNoise2({x * 14.0f, 1.5f}, 41, 4);
            float hill = below(crest, y);
            for (const float tree : {0.18f, 0.27f, 0.46f}) {
                const float base = 0.06f + 0.4f * std::exp(-std::pow((tree - 0.32f) / 0.33f, 2.0f));
                const float dx = (x - tree) * aspect;
                const float trunk = 0.0025f * (1.0f - (y - base) / 0.09f);
                if (y > base - 0.01f && y < base + 0.09f && std::abs(dx) < trunk + pixel)
                    hill = std::max(hill, 1.0f);
                // Bare branches reaching up and out.
                for (int b = 0; b < 3; ++b) {
                    const float at = base + 0.035f + 0.018f * b;
                    const float side = b % 2 == 0 ? 1.0f : -1.0f;
                    const float along = (y - at) * 1.6f;
                    if (along > 0.0f && along < 0.035f && std::abs(dx - side * along) < 0.0016f)
                        hill = 1.0f;
                }
            }
            if (hill > 0.0f) {
                const float ground = FractalNoise2({x * 26.0f, y * 26.0f}, 43, 4);
                glm::vec3 earth = glm::vec3(0.085f, 0.085f, 0.095f) * (0.7f + 0.6f * ground);
                // Grey light along the crest; the trees on it are black against the sky.
                earth +=
                    glm::vec3(0.14f, 0.14f, 0.16f) * std::exp(-std::max(0.0f, crest - y) * 45.0f);
                if (y > crest) earth = glm::vec3(0.05f, 0.05f, 0.06f);
                // The mine's mouth, blown open: black, soft at its broken edge, two props
                // leaning in it.
                const glm::vec2 m{(x - 0.36f) * aspect, y - 0.25f};
                const float edge = 0.07f + 0.018f * FractalNoise2({x * 40.0f, y * 40.0f}, 47, 3);
                const float inMouth = glm::length(m * glm::vec2(1.0f, 1.3f)) / edge;
                earth = glm::mix(earth, glm::vec3(0.008f),
                                 std::clamp((1.15f - inMouth) * 4.0f, 0.0f, 1.0f));
                const glm::vec3 prop{0.1f, 0.085f, 0.07f};
                if (std::abs(m.x + 0.055f - m.y * 0.25f) < 0.005f && m.y > -0.055f && m.y < 0.05f)
                    earth = prop;
                if (std::abs(m.x - 0.05f + m.y * 0.6f) < 0.0045f && m.y > -0.055f && m.y < 0.02f)
                    earth = prop;
                // The rubble the blast threw down the slope.
                const float spill = FractalNoise2({x * 90.0f, y * 90.0f}, 53, 2);
                if (m.y < -0.05f && std::abs(m.x) < 0.14f + m.y * 0.7f && spill > 0.58f)
                    earth = glm::vec3(0.17f, 0.165f, 0.165f) * (0.6f + spill * 0.5f);
                c = glm::mix(c, earth, hill);
            }
            // The edges sink into the dark the player came out of.
            const float fromMiddle = glm::length(glm::vec2(x - 0.5f, y - 0.5f)) * 1.35f;
            c *= std::clamp(1.0f - 0.55f * std::pow(fromMiddle, 2.2f), 0.0f, 1.0f);
            uint8_t* p = picture.Pixel(px, py);
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    return picture;
}

void Register(Renderer& renderer) {
    if (!renderer.HasSprite(kName)) renderer.SetSpriteMaker(kName, [] { return Paint(); });
}

}  // namespace gk::content::LastNightPicture
