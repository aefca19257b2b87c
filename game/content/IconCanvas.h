#pragma once
// A small signed-distance painter for the HUD's icons. Shapes are distance functions (negative
// inside, in canvas units: the canvas spans -1..1 from bottom to top and as far as its aspect
// allows across, y up); they combine by union, subtraction, intersection and outlining, and
// take rough, hand-cut edges. Painting lays white coverage into the canvas, anti-aliased over
// one pixel, with light shading in its tone (a bevelled rim lit from the top left, grime towards
// the edges, grain), so that under the UI image's tint an icon reads as worn metal or paper.
// The result is an RGBA image: alpha the coverage, RGB the tone.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Image.h"

namespace gk::content {

using Sdf = std::function<float(glm::vec2)>;

namespace Shape {

[[nodiscard]] Sdf Circle(glm::vec2 centre, float radius);
// halfSize to the outside of the rounded corners.
[[nodiscard]] Sdf RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
// A stroke from a to b with round ends.
[[nodiscard]] Sdf Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
// A stroke along a circle from one angle to the other (degrees, counter-clockwise from +x).
[[nodiscard]] Sdf Arc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
                      float halfWidth);
// A closed polygon (either winding).
[[nodiscard]] Sdf Polygon(std::vector<glm::vec2> points);

[[nodiscard]] Sdf Union(Sdf a, Sdf b);
[[nodiscard]] Sdf Subtract(Sdf from, Sdf cut);
[[nodiscard]] Sdf Intersect(Sdf a, Sdf b);
// A line of that half width along the shape's edge.
[[nodiscard]] Sdf Outline(Sdf shape, float halfWidth);
// Grown (or shrunk, when negative) by that much, which also rounds convex corners.
[[nodiscard]] Sdf Grow(Sdf shape, float amount);
// The edge pushed in and out by smooth noise: a hand-cut, chipped look.
[[nodiscard]] Sdf Rough(Sdf shape, float amount, float frequency, uint32_t seed);
// Bites taken out of the edge where noise peaks: chipped paint, knocked metal.
[[nodiscard]] Sdf Chipped(Sdf shape, float depth, float frequency, uint32_t seed);
// The shape turned about the origin and then moved.
[[nodiscard]] Sdf Place(Sdf shape, float degrees, glm::vec2 offset = glm::vec2(0.0f));

}  // namespace Shape

class IconCanvas {
public:
    IconCanvas(int width, int height, uint32_t seed);

    // Lays the shape over what is there, at that tone (1 white, lower darker).
    void Fill(const Sdf& shape, float tone = 1.0f);
    // Removes the shape's coverage: a hole that shows what lies behind the icon.
    void Cut(const Sdf& shape);
    // Darkens the tone inside the shape without changing coverage (stamped marks, grooves).
    void Shade(const Sdf& shape, float factor);
    // Chips, pits, stains and scratches: some coverage worn away, the tone blotched and
    // darkened along scratches.
    void Wear(float amount);

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    // The centre of pixel (x, y) (top row first) in canvas units.
    [[nodiscard]] glm::vec2 PointAt(int x, int y) const;
    [[nodiscard]] float Coverage(int x, int y) const { return alpha[Index(x, y)]; }
    [[nodiscard]] float Tone(int x, int y) const { return tone[Index(x, y)]; }
    [[nodiscard]] Image ToImage() const;

    // The coverage of a pixel whose centre lies at that distance from an edge, for a pixel that
    // many canvas units across: 1 well inside, 0.5 on the edge, 0 well outside.
    [[nodiscard]] static float EdgeCoverage(float distance, float pixelSize);

private:
    [[nodiscard]] size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    // Calls visit(x, y, point, distance) for every pixel that may lie near or inside the shape.
    template <class Visit>
    void ForEachNear(const Sdf& shape, Visit visit) const;
    // The paper's or metal's grain at a pixel, made once per canvas.
    float Grain(int x, int y);

    int width, height;
    float unit;  // pixels per canvas unit
    uint32_t seed;
    std::vector<float> alpha, tone, grain;
};

}  // namespace gk::content
