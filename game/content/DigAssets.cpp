/*
 * Paints stone and crack textures in code, gathers them with the digging sounds and hands out one
 * shared set. The stone faces are opaque pictures worked out from noise; the cracks are a flat
 * dark colour whose alpha carries the shape. Get looks in the holder returned by Made, and when it
 * is empty starts the textures and sounds as separate jobs, waits for them and files the results.
 * The texture seeds are fixed in Get, so the faces do not change from run to run.
 */
#include "game/content/DigAssets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Work.h"
#include "engine/render/Mesh.h"
#include "game/content/DigSounds.h"

namespace gk::content {
namespace {

constexpr int kStoneSize = 128;
constexpr int kCrackSize = 128;
constexpr float kPi = 3.14159265f;

void Put(Image& image, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = image.Pixel(x, y);
    // The added 0.5 rounds to the nearest step instead of cutting down: 0.05 gives 12.75 + 0.5,
    // stored as 13.
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Alpha always comes out 1, so this suits opaque stone and not the crack images.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// A face squared off by hand: grey stone with its grain, rows of chisel strokes at the angle
// the mason worked at, darker joints along the edges, and pale grit.
std::shared_ptr<Texture> HewnStone(uint32_t seed) {
    Random random(seed);
    const float warmth = random.Range(-0.03f, 0.04f);
    const Color dark{0.13f + warmth, 0.125f, 0.12f - warmth, 1},
        light{0.40f + warmth, 0.38f, 0.355f - warmth, 1};
    Image image(kStoneSize, kStoneSize);
    const float n = static_cast<float>(kStoneSize);
    // Shade is gathered for the whole face first, so strokes can darken or lighten it before a
    // colour is chosen. It may leave 0 to 1 on the way; Mix clamps it.
    std::vector<float> shade(static_cast<size_t>(kStoneSize * kStoneSize));
    for (int y = 0; y < kStoneSize; ++y) {
        for (int x = 0; x < kStoneSize; ++x) {
            const glm::vec2 p{x / n, y / n};
            const float grain = FractalNoise2(p * 5.0f, seed, 4);
            const float streak = FractalNoise2({p.x * 1.5f, p.y * 9.0f}, seed + 3u, 2);
            shade[static_cast<size_t>(y * kStoneSize + x)] = grain * 0.75f + streak * 0.25f;
        }
    }
    // Chisel strokes: short grooves, dark in the cut and pale on the lip beside it.
    const float angle = random.Range(-0.6f, 0.6f) + (random.Value() < 0.5f ? 0.0f : kPi * 0.5f);
    for (int stroke = 0; stroke < 45; ++stroke) {
        const glm::vec2 at{random.Range(0.05f, 0.95f) * n, random.Range(0.05f, 0.95f) * n};
        const float a = angle + random.Range(-0.25f, 0.25f);
        const glm::vec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
        const float length = random.Range(0.06f, 0.16f) * n;
        const float depth = random.Range(0.06f, 0.16f);
        // Half-pixel steps leave no gaps in the groove, and hits add up: a stroke along x lands
        // about twice on a pixel, so mid-stroke the cut is near 2 * depth. Changing the step
        // changes the depth too.
        for (float s = 0; s < length; s += 0.5f) {
            const float taper = std::sin(s / length * kPi);
            for (int side = -1; side <= 2; ++side) {
                const glm::vec2 q = at + along * s + across * static_cast<float>(side);
                const int x = static_cast<int>(q.x), y = static_cast<int>(q.y);
                if (x < 0 || y < 0 || x >= kStoneSize || y >= kStoneSize) continue;
                float& v = shade[static_cast<size_t>(y * kStoneSize + x)];
                v += (side <= 0 ? -depth : depth * 0.5f) * taper;
            }
        }
    }
    for (int y = 0; y < kStoneSize; ++y) {
        for (int x = 0; x < kStoneSize; ++x) {
            const glm::vec2 p{x / n, y / n};
            // The joint: the edge darkens over a ragged few percent of the face.
            const float edge = std::min({p.x, p.y, 1.0f - p.x, 1.0f - p.y});
            const float ragged = 0.03f + 0.03f * FractalNoise2(p * 14.0f, seed + 11u, 2);
            // This is 0 at the very edge and 1 past the ragged band, which for noise from 0 to 1
            // is 0.03 to 0.06 of the face, about 4 to 8 pixels. At the edge the shade keeps 0.35
            // of itself.
            const float joint = std::clamp(edge / ragged, 0.0f, 1.0f);
            float v = shade[static_cast<size_t>(y * kStoneSize + x)];
            v *= 0.35f + 0.65f * joint;
            Color c = Mix(dark, light, v);
            if (FractalNoise2(p * 40.0f, seed + 17u, 1) > 0.86f) c = Mix(c, light, 0.3f);
            Put(image, x, y, c);
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

// Dark rock veined with rusty iron: the stone a pick only rings on.
std::shared_ptr<Texture> IronStone(uint32_t seed) {
    Image image(kStoneSize, kStoneSize);
    const float n = static_cast<float>(kStoneSize);
    const Color base{0.10f, 0.11f, 0.14f, 1}, sheen{0.30f, 0.33f, 0.40f, 1},
        rust{0.42f, 0.20f, 0.08f, 1};
    for (int y = 0; y < kStoneSize; ++y) {
        for (int x = 0; x < kStoneSize; ++x) {
            const glm::vec2 p{x / n, y / n};
            Color c = Mix(base, sheen, FractalNoise2(p * 7.0f, seed, 4));
            // A vein runs where the noise crosses 0.5. Rust is full there, half at a distance of
            // 0.03125 and none from 0.0625 on.
            const float vein = std::abs(FractalNoise2(p * 4.0f, seed + 5u, 3) - 0.5f);
            c = Mix(c, rust, 1.0f - std::clamp(vein * 16.0f, 0.0f, 1.0f));
            if (FractalNoise2(p * 50.0f, seed + 9u, 1) > 0.86f)
                c = Mix(c, {0.7f, 0.72f, 0.78f, 1}, 0.7f);
            Put(image, x, y, c);
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

// One crack drawn into the alpha: a wandering line that forks, its alpha falling from `from` at
// its root to `to` at its tips, so a falling cut-off lets it run further out.
void Crack(Image& image, Random& random, glm::vec2 at, float angle, float length, float from,
           float to, int width, int forks) {
    const float n = static_cast<float>(image.width);
    const Color ink{0.05f, 0.045f, 0.04f, 1.0f};
    const float step = 0.6f;
    float a = angle;
    glm::vec2 p = at;
    for (float s = 0; s < length; s += step) {
        a += random.Range(-0.12f, 0.12f);
        p += glm::vec2(std::cos(a), std::sin(a)) * step;
        // Halfway along a crack from 0.98 to 0.62 the alpha is 0.80. A cut-off of 0.7 shows the
        // first 78% of it, since 0.28 / 0.36 = 0.78.
        const float alpha = from + (to - from) * (s / length);
        for (int dy = 0; dy < width; ++dy) {
            for (int dx = 0; dx < width; ++dx) {
                const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                uint8_t* px = image.Pixel(x, y);
                const auto value = static_cast<uint8_t>(alpha * 255.0f);
                // Only ever raises alpha, so where cracks cross the stronger one stays and a faint
                // fork cannot wipe a gap in its trunk.
                if (px[3] == 0 || px[3] < value) {
                    Put(image, x, y, {ink.r, ink.g, ink.b, alpha});
                }
            }
        }
        // forks is the depth of branching, not a count: a crack may fork several times, and each
        // fork gets one level less until 0 ends it. At 3.5% a step, 51 pixels take about 85 steps
        // and give some three forks.
        if (forks > 0 && random.Value() < 0.035f) {
            const float side = random.Value() < 0.5f ? -1.0f : 1.0f;
            Crack(image, random, p, a + side * random.Range(0.5f, 1.1f),
                  (length - s) * random.Range(0.4f, 0.8f), alpha - 0.02f, to,
                  std::max(1, width - 1), forks - 1);
        }
        if (p.x < 0 || p.y < 0 || p.x >= n || p.y >= n) break;
    }
}

Image Transparent(int size) {
    Image image(size, size);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // Close to the ink, whose red of 0.05 also comes to 13, so where filtering blends a crack
        // with the clear pixels beside it no pale rim appears.
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 13;
        image.rgba[i + 3] = 0;
    }
    return image;
}

// Long cracks running across the face from a few points near its middle.
std::shared_ptr<Texture> Cracks(uint32_t seed) {
    Random random(seed);
    Image image = Transparent(kCrackSize);
    const float n = static_cast<float>(kCrackSize);
    for (int trunk = 0; trunk < 4; ++trunk) {
        const glm::vec2 at{random.Range(0.35f, 0.65f) * n, random.Range(0.35f, 0.65f) * n};
        const float angle = random.Range(0.0f, 2.0f * kPi);
        Crack(image, random, at, angle, random.Range(0.3f, 0.5f) * n, 0.98f, 0.62f, 2, 3);
        Crack(image, random, at, angle + kPi, random.Range(0.2f, 0.4f) * n, 0.95f, 0.64f, 2, 2);
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    // Clamped, so that filtering at one border does not pull in cracks from the opposite one.
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

// A star of short cracks round the spot the pick keeps hitting.
std::shared_ptr<Texture> CracksSmall(uint32_t seed) {
    Random random(seed);
    Image image = Transparent(kCrackSize);
    const glm::vec2 centre{kCrackSize * 0.5f, kCrackSize * 0.5f};
    const int rays = random.Range(7, 11);
    for (int ray = 0; ray < rays; ++ray) {
        // Even steps round the circle with a little jitter. At 11 rays the step is 0.57 and the
        // jitter takes at most 0.4 from a gap, so neighbouring rays never set off in the same
        // direction.
        const float angle = ray * 2.0f * kPi / rays + random.Range(-0.2f, 0.2f);
        Crack(image, random, centre, angle, random.Range(0.28f, 0.45f) * kCrackSize, 0.99f, 0.32f,
              2, 2);
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

std::unique_ptr<DigAssets>& Made() {
    static std::unique_ptr<DigAssets> made;
    return made;
}

}  // namespace

const DigAssets& DigAssets::Get() {
    std::unique_ptr<DigAssets>& made = Made();
    if (made) return *made;
    made = std::make_unique<DigAssets>();
    DigAssets& a = *made;
    // Each is a pure function of its seed, so they are made side by side.
    auto make = [](auto function) { return StartWork(function); };
    auto textures = make([] {
        // This made is the job's own table, not the reference above. Its first index picks the
        // kind: 0 faces, 1 cracks, 2 small cracks, read back in that order below.
        std::array<std::array<std::shared_ptr<Texture>, kSlots>, 3> made;
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            // HewnStone also uses its seed plus 3, 11 and 17 for noise; a stride of 31 between
            // slots is wider than that, so no two slots share a noise seed.
            made[0][slot] = HewnStone(0x4E3 + slot * 31u);
            made[1][slot] = Cracks(0xC7A + slot * 17u);
            made[2][slot] = CracksSmall(0x5C7 + slot * 13u);
        }
        return made;
    });
    auto ironStone = make([] { return IronStone(0x1F0); });
    auto blows = make([] { return IronOnStoneBlows(4); });
    auto crumble = make([] { return StoneCrumble(); });
    auto clang = make([] { return IronClang(); });
    auto tick = make([] { return ClockTick(); });
    auto blast = make([] { return Blast(); });
    // The first wait comes only after all the jobs have started, so they can overlap.
    auto faces = textures.Get();
    a.hewnStone = faces[0];
    a.cracks = faces[1];
    a.cracksSmall = faces[2];
    a.ironStone = ironStone.Get();
    a.ironOnStone = blows.Get();
    a.crumble = crumble.Get();
    a.clang = clang.Get();
    a.tick = tick.Get();
    a.blast = blast.Get();
    return a;
}

}  // namespace gk::content
