/*
 * Draws greyscale icons from signed distance functions, which are negative inside a shape and
 * positive outside. The Shape functions return closures that measure a point, and the combining
 * ones wrap others, so a whole drawing becomes one function. IconCanvas samples it at pixel
 * centres and keeps two float planes, alpha and tone, that its drawing calls change in place.
 * Order therefore matters: a fill covers what came before, while cuts, shading and wear touch just
 * what is already there. ToImage turns the planes into bytes at the end.
 */
#include "game/content/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/render/Mesh.h"

namespace gk::content {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// An S-shaped step from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, or the
// division is by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Each use takes its own layer of the noise, turned so that no two share the lattice's grain.
float Noise(glm::vec2 p, uint32_t layer, uint32_t seed, int octaves = 3) {
    const float turn = 0.61f * static_cast<float>(layer), c = std::cos(turn), sn = std::sin(turn);
    return FractalNoise2({c * p.x - sn * p.y, sn * p.x + c * p.y}, seed * 31u + layer * 7919u,
                         octaves);
}

}  // namespace

namespace Shape {

Sdf Circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

// The half size includes the rounding, so the radius should not exceed its smaller side. With half
// size (0.5, 0.3) and radius 0.1, the point (0.7, 0) gives q = (0.3, -0.2) and a distance of 0.3 -
// 0.1 = 0.2.
Sdf RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
               radius;
    };
}

Sdf Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        // Clamping to the segment gives it round ends. The tiny floor keeps the division valid
        // when a equals b, which then draws a dot.
        const float along =
            std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
        return glm::length(pa - ba * along) - halfWidth;
    };
}

// Sweeps anticlockwise, so toDegrees must not be less than fromDegrees. Past either end the nearer
// end point is measured, which rounds the caps.
Sdf Arc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, float halfWidth) {
    const float from = fromDegrees * kDegrees, span = (toDegrees - fromDegrees) * kDegrees;
    const glm::vec2 start = centre + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 end = centre + radius * glm::vec2(std::cos(from + span), std::sin(from + span));
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) - from;
        const float turn = 2.0f * std::numbers::pi_v<float>;
        // Wraps the angle into one turn from the start, so arcs may cross zero. From 350 to 370
        // degrees, a point at 5 degrees gives -345, wrapped to 15, which is within the span of 20.
        angle -= std::floor(angle / turn) * turn;
        if (angle <= span) return std::abs(glm::length(d) - radius) - halfWidth;
        return std::min(glm::length(p - start), glm::length(p - end)) - halfWidth;
    };
}

Sdf Polygon(std::vector<glm::vec2> points) {
    return [points = std::move(points)](glm::vec2 p) {
        const size_t n = points.size();
        // Too few points make a shape infinitely far off in effect: filling it draws nothing and
        // subtracting it removes nothing.
        if (n < 3) return 1e6f;
        float nearest = glm::dot(p - points[0], p - points[0]);
        float sign = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const glm::vec2 e = points[j] - points[i], w = p - points[i];
            const glm::vec2 b =
                w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::dot(b, b));
            // Crossings of a ray along +x decide inside or out, whatever the winding.
            const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
            // Each crossing flips the sign, so an area that the outline encloses twice counts as
            // outside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(nearest);
    };
}

// Taking the minimum or maximum keeps the edge and the sign right, but elsewhere can understate
// the distance. Outline and Grow on a combined shape may therefore differ slightly from a true
// offset near its corners.
Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Subtract(Sdf from, Sdf cut) {
    return [a = std::move(from), b = std::move(cut)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

// The line straddles the old edge, so its full width is twice halfWidth.
Sdf Outline(Sdf shape, float halfWidth) {
    return [s = std::move(shape), halfWidth](glm::vec2 p) { return std::abs(s(p)) - halfWidth; };
}

Sdf Grow(Sdf shape, float amount) {
    return [s = std::move(shape), amount](glm::vec2 p) { return s(p) - amount; };
}

Sdf Rough(Sdf shape, float amount, float frequency, uint32_t seed) {
    // Far from the edge the wobble changes nothing that shows, so the noise is skipped there.
    const float band = 3.0f * amount + 0.05f;
    return [s = std::move(shape), amount, frequency, seed, band](glm::vec2 p) {
        const float d = s(p);
        if (std::abs(d) > band) return d;
        // Noise of 0.5 leaves the edge alone. With an amount of 0.02, noise of 0.75 adds 0.01 to
        // the distance and draws the edge inwards by that much.
        return d + (Noise(p * frequency, 1u, seed) - 0.5f) * 2.0f * amount;
    };
}

Sdf Chipped(Sdf shape, float depth, float frequency, uint32_t seed) {
    return [s = std::move(shape), depth, frequency, seed](glm::vec2 p) {
        const float d = s(p);
        if (d > 0.05f || d < -depth - 0.05f) return d;
        const float n = Noise(p * frequency, 2u, seed + 5u, 2);
        // Distance is only ever added, so chips bite in and never bulge out. Noise up to 0.58
        // leaves the edge whole, 0.79 cuts half the depth and 1 cuts all of it.
        return d + std::max(0.0f, n - 0.58f) * depth / 0.42f;
    };
}

// Turns the shape anticlockwise about its own origin, then moves it. The point is taken through
// the inverse, first the move and then the turn, because the shape itself is a fixed function.
Sdf Place(Sdf shape, float degrees, glm::vec2 offset) {
    const float c = std::cos(-degrees * kDegrees), s = std::sin(-degrees * kDegrees);
    return [shape = std::move(shape), c, s, offset](glm::vec2 p) {
        const glm::vec2 q = p - offset;
        return shape({c * q.x - s * q.y, s * q.x + c * q.y});
    };
}

}  // namespace Shape

// Sizes are raised to at least 1, so unit is never zero. Alpha and tone are sized from width and
// height, which must be declared before them in the class.
IconCanvas::IconCanvas(int w, int h, uint32_t seedValue)
    : width(std::max(w, 1)),
      height(std::max(h, 1)),
      unit(static_cast<float>(std::max(h, 1)) * 0.5f),
      seed(seedValue),
      alpha(static_cast<size_t>(width) * height, 0.0f),
      tone(static_cast<size_t>(width) * height, 1.0f) {}

// The height spans -1 to 1 with y upwards, and the width follows the aspect. On a 64 by 64 canvas
// pixel (0, 0) lies at about (-0.984, 0.984), and a 128 by 64 canvas reaches 2 to either side.
glm::vec2 IconCanvas::PointAt(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f - static_cast<float>(width) * 0.5f) / unit,
            (static_cast<float>(height) * 0.5f - static_cast<float>(y) - 0.5f) / unit};
}

// A ramp one pixel wide centred on the edge: half covered at distance 0, full from half a pixel
// inside, none from half a pixel outside.
float IconCanvas::EdgeCoverage(float distance, float pixelSize) {
    return std::clamp(0.5f - distance / pixelSize, 0.0f, 1.0f);
}

template <class Visit>
void IconCanvas::ForEachNear(const Sdf& shape, Visit visit) const {
    // Tiles whose centre lies well outside the shape are skipped whole. The rough and chipped
    // edges stretch distances a little, hence the generous margin.
    constexpr int kTile = 8;
    // Half a tile's diagonal is about 5.7 pixels. Doubling that and adding one gives a reach of
    // about 12.3 pixels.
    const float reach = 2.0f * (kTile * 0.7072f / unit) + 1.0f / unit;
    for (int ty = 0; ty < height; ty += kTile) {
        for (int tx = 0; tx < width; tx += kTile) {
            const int x1 = std::min(tx + kTile, width), y1 = std::min(ty + kTile, height);
            const glm::vec2 centre = (PointAt(tx, ty) + PointAt(x1 - 1, y1 - 1)) * 0.5f;
            if (shape(centre) > reach) continue;
            for (int y = ty; y < y1; ++y) {
                for (int x = tx; x < x1; ++x) {
                    const glm::vec2 p = PointAt(x, y);
                    visit(x, y, p, shape(p));
                }
            }
        }
    }
}

// Built on first use and then shared by every fill, so the grain runs unbroken across overlapping
// shapes. It scales tone around 1.
float IconCanvas::Grain(int x, int y) {
    if (grain.empty()) {
        grain.resize(alpha.size());
        for (int gy = 0; gy < height; ++gy) {
            for (int gx = 0; gx < width; ++gx) {
                grain[Index(gx, gy)] = 0.88f + 0.24f * Noise(PointAt(gx, gy) * 7.0f, 3u, seed);
            }
        }
    }
    return grain[Index(x, y)];
}

void IconCanvas::Fill(const Sdf& shape, float shapeTone) {
    const float pixel = 1.0f / unit, bevel = 0.12f;
    const glm::vec2 light = glm::normalize(glm::vec2(-0.6f, 0.8f));
    ForEachNear(shape, [&](int x, int y, glm::vec2 p, float d) {
        const float c = EdgeCoverage(d, pixel);
        // Beyond saving work, this keeps the later division by the new alpha from being by zero.
        if (c <= 0.0f) return;
        const float depth = -d;
        float shade = 1.0f;
        if (depth < bevel) {
            // The rim catches the light on its upper left and falls into shadow below.
            const glm::vec2 g{shape(p + glm::vec2(pixel, 0.0f)) - d,
                              shape(p + glm::vec2(0.0f, pixel)) - d};
            const float len = glm::length(g);
            if (len > 1e-6f) {
                shade += 0.22f * (1.0f - std::max(depth, 0.0f) / bevel) * glm::dot(g / len, light);
            }
        }
        shade *= 0.8f + 0.2f * Smooth(0.0f, 0.3f, depth);  // grime near the edges
        shade *= Grain(x, y);
        const float s = std::clamp(shapeTone * shade, 0.0f, 1.0f);
        const size_t i = Index(x, y);
        const float a = c + alpha[i] * (1.0f - c);
        // Tone is stored unmultiplied, so the blend is divided by the new alpha. Tone 0.8 at half
        // coverage over opaque 0.2 gives (0.4 + 0.1) / 1 = 0.5.
        tone[i] = (s * c + tone[i] * alpha[i] * (1.0f - c)) / a;
        alpha[i] = a;
    });
}

// Removes alpha alone. A later fill can cover the hole again, and the tone left there carries no
// weight in its blend.
void IconCanvas::Cut(const Sdf& shape) {
    const float pixel = 1.0f / unit;
    ForEachNear(shape, [&](int x, int y, glm::vec2, float d) {
        alpha[Index(x, y)] *= 1.0f - EdgeCoverage(d, pixel);
    });
}

// A factor of 0.5 halves the tone inside, and one above 1 brightens it. Tone may pass 1 here, as
// it is not clamped until a later step.
void IconCanvas::Shade(const Sdf& shape, float factor) {
    const float pixel = 1.0f / unit;
    ForEachNear(shape, [&](int x, int y, glm::vec2, float d) {
        tone[Index(x, y)] *= 1.0f + (factor - 1.0f) * EdgeCoverage(d, pixel);
    });
}

// Acts on what is already painted, so it belongs after the drawing. The random sequence depends on
// the canvas seed alone, so the same seed, size and amount give the same scratches.
void IconCanvas::Wear(float amount) {
    if (amount <= 0.0f) return;
    Random random(seed * 7919u + 13u);
    const float halfWidthX = static_cast<float>(width) * 0.5f / unit;
    Sdf scratches = [](glm::vec2) { return 1e6f; };
    const int count = static_cast<int>(std::lround(amount * 12.0f));
    for (int i = 0; i < count; ++i) {
        const glm::vec2 a{random.Range(-halfWidthX, halfWidthX), random.Range(-1.0f, 1.0f)};
        const float angle = random.Range(0.0f, 180.0f) * kDegrees,
                    length = random.Range(0.15f, 0.55f);
        const glm::vec2 b = a + length * glm::vec2(std::cos(angle), std::sin(angle));
        // Scratches are 1.2 pixels wide at any icon size. Joining them into one shape means a
        // crossing is not darkened twice, but each one adds a distance to work out for every
        // painted pixel.
        scratches = Shape::Union(std::move(scratches), Shape::Segment(a, b, 0.6f / unit));
    }
    const float pixel = 1.0f / unit;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = Index(x, y);
            if (alpha[i] <= 0.0f) continue;
            const glm::vec2 p = PointAt(x, y);
            // Pits where fine noise peaks; more of them with more wear.
            // Solid noise between lattice layers: round pits rather than square ones.
            const float pits = FractalNoise3(glm::vec3(p * 16.0f, 2.9f), seed + 17u, 2);
            // More wear lowers the threshold: pits begin at noise 0.84 for an amount of 0.5, and
            // at 0.68 for 1.
            alpha[i] *= 1.0f - Smooth(1.0f - 0.32f * amount, 1.0f - 0.25f * amount, pits);
            const float scratch = EdgeCoverage(scratches(p), pixel);
            alpha[i] *= 1.0f - 0.55f * scratch;
            tone[i] *= 1.0f - 0.35f * scratch;
            // Stains: broad, soft blotches of grime.
            const float stain = Smooth(0.45f, 0.75f, Noise(p * 2.2f, 5u, seed + 29u));
            tone[i] *= 1.0f - 0.35f * amount * stain;
        }
    }
}

// Writes straight, not premultiplied, alpha, with the tone repeated in red, green and blue. Pixels
// never painted or shaded come out white with zero alpha.
Image IconCanvas::ToImage() const {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* px = image.Pixel(x, y);
            const auto t = static_cast<uint8_t>(
                std::lround(std::clamp(tone[Index(x, y)], 0.0f, 1.0f) * 255.0f));
            px[0] = px[1] = px[2] = t;
            px[3] = static_cast<uint8_t>(
                std::lround(std::clamp(alpha[Index(x, y)], 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

}  // namespace gk::content
