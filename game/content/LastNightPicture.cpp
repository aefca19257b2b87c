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
    const glm::vec3 skyHigh{0.36f, 0.41f, 0.5f}, skyLow{0.78f, 0.7f, 0.66f};
    const glm::vec3 sunGlow{1.0f, 0.86f, 0.7f};
    const glm::vec2 sun{0.68f, 0.36f};
    for (int py = 0; py < height; ++py) {
        const float y = 1.0f - static_cast<float>(py) / (height - 1);  // 0 at the bottom
        for (int px = 0; px < width; ++px) {
            const float x = static_cast<float>(px) / (width - 1);
            // Sky: grey above, paler towards the hills, warm where the sun is coming.
            glm::vec3 c = glm::mix(skyLow, skyHigh,
                                   std::pow(std::clamp((y - 0.3f) / 0.7f, 0.0f, 1.0f), 0.8f));
            const float toSun = glm::length(glm::vec2((x - sun.x) * 1.78f, y - sun.y));
            c = glm::mix(c, sunGlow, 0.55f * std::exp(-toSun * 5.0f));
            // Thin cloud, lit from beneath.
            const float cloud = FractalNoise2({x * 3.0f, y * 9.0f}, 17, 4);
            c = glm::mix(c, c * 1.12f, std::clamp((cloud - 0.55f) * 3.0f, 0.0f, 1.0f) * y);
            // Three hills, farthest palest, the mist between them.
            const float far = Ridge(x, 0.34f, 0.16f, 2.0f, 31);
            const float middle = Ridge(x, 0.22f, 0.2f, 2.6f, 37);
            const float nearHill = 0.05f + 0.42f * std::exp(-std::pow((x - 0.3f) / 0.34f, 2.0f)) +
                                   0.03f * FractalNoise2({x * 9.0f, 1.5f}, 41, 3);
            if (y < far) c = glm::mix(glm::vec3(0.44f, 0.46f, 0.52f), c, 0.35f);
            if (y < middle) c = glm::vec3(0.26f, 0.28f, 0.33f);
            const float mist = std::exp(-std::abs(y - middle + 0.04f) * 28.0f);
            c = glm::mix(c, glm::vec3(0.7f, 0.7f, 0.72f), 0.45f * mist);
            if (y < nearHill) {
                // The near hill: dark earth and scrub, grey light on its crest.
                const float ground = FractalNoise2({x * 24.0f, y * 24.0f}, 43, 4);
                c = glm::vec3(0.1f, 0.1f, 0.11f) * (0.7f + 0.6f * ground);
                c += glm::vec3(0.18f, 0.18f, 0.2f) * std::exp(-(nearHill - y) * 40.0f);
                // The mine's mouth, blown open, black, its broken timbers about it.
                const glm::vec2 m{(x - 0.36f) * 1.78f, y - 0.26f};
                const float mouth = glm::length(m * glm::vec2(1.0f, 1.3f));
                if (mouth < 0.055f + 0.012f * FractalNoise2({x * 40.0f, y * 40.0f}, 47, 2))
                    c = glm::vec3(0.015f);
                const bool post = std::abs(m.x + 0.07f) < 0.006f || std::abs(m.x - 0.075f) < 0.006f;
                if (post && m.y > -0.06f && m.y < 0.05f) c = glm::vec3(0.2f, 0.15f, 0.1f);
                if (std::abs(m.y - 0.05f + m.x * 0.3f) < 0.005f && std::abs(m.x) < 0.09f)
                    c = glm::vec3(0.2f, 0.15f, 0.1f);
                // Rubble thrown down the slope below it.
                const float spill = FractalNoise2({x * 60.0f, y * 60.0f}, 53, 2);
                if (m.y < -0.04f && std::abs(m.x) < 0.11f + m.y * 0.6f && spill > 0.62f)
                    c = glm::vec3(0.3f, 0.29f, 0.28f) * spill;
            }
            // The edges sink into the dark the player came out of.
            const float vignette =
                1.0f - 0.55f * std::pow(glm::length(glm::vec2(x - 0.5f, y - 0.5f)) * 1.35f, 2.2f);
            c *= std::clamp(vignette, 0.0f, 1.0f);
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
