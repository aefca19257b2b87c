/*
 * Paints each icon from code and offers the set by name. Every painter takes the same path: it
 * combines distance functions, roughens their edges through the local Cut, lays them into a canvas
 * of its own and returns ToImage. The order of canvas calls is the order of layers, so a hole
 * comes after the fill it pierces and before whatever stands inside it; Wear, where used, goes
 * last so that it ages the whole picture. Makers ties the painters to the names that the public
 * functions work from.
 */
#include "game/content/Icons.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "engine/render/Renderer.h"
#include "game/content/IconCanvas.h"
#include "game/content/IconMakers.h"

namespace gk::content::Icons {
namespace {

using namespace Shape;

// The canvas is two units tall, so one unit is 64 pixels here: a groove of half width 0.022 comes
// out about 2.8 pixels wide.
constexpr int kIconSize = 128;

// Unit vector at that angle, counter-clockwise from +x with y up: 0 gives (1, 0) and 90 gives (0,
// 1).
glm::vec2 Dir(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// A hand-cut, knocked-about edge: slow wobbles, finer jitter and a few chips.
Sdf Cut(Sdf shape, uint32_t seed, float amount = 0.022f) {
    // Takes three seeds in a row from the one given, so the layers do not repeat each other's
    // noise. The default amount of 0.022 gives jitter of about 0.010 and chips of about 0.048.
    // This reshapes an Sdf; the canvas's own Cut is the one that makes holes.
    return Chipped(
        Rough(Rough(std::move(shape), amount, 5.0f, seed), amount * 0.45f, 17.0f, seed + 1u),
        amount * 2.2f, 9.0f, seed + 2u);
}

Image Warning() {
    IconCanvas canvas(kIconSize, kIconSize, 11);
    // Grow rounds the corners and adds to the reach: the lower ones end at 0.86 + 0.09 = 0.95,
    // which leaves room for the rough edge inside the canvas's 1.
    const Sdf plate = Grow(Polygon({{0.0f, 0.80f}, {0.86f, -0.70f}, {-0.86f, -0.70f}}), 0.09f);
    canvas.Fill(Cut(plate, 11), 0.95f);
    // The groove follows the smooth plate, 0.13 in from its edge, and so stays even while the
    // outer edge wobbles.
    canvas.Shade(Outline(Grow(plate, -0.13f), 0.022f), 0.62f);
    const Sdf bar = Grow(
        Polygon({{-0.085f, 0.40f}, {0.085f, 0.40f}, {0.035f, -0.17f}, {-0.035f, -0.17f}}), 0.02f);
    // The mark is a hole, not a darker tone, so it shows what lies behind whatever the tint.
    canvas.Cut(Cut(Union(bar, Circle({0.0f, -0.40f}, 0.095f)), 12, 0.012f));
    canvas.Wear(0.5f);
    return canvas.ToImage();
}

// The red warnings: an octagon, like a stop sign, with a double bar, so that it reads apart from
// the yellow triangle without its colour.
Image Danger() {
    IconCanvas canvas(kIconSize, kIconSize, 13);
    std::vector<glm::vec2> corners;
    // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right; from 0 the
    // octagon would stand on a corner.
    for (int i = 0; i < 8; ++i) corners.push_back(Dir(22.5f + 45.0f * i) * 0.9f);
    const Sdf plate = Polygon(std::move(corners));
    canvas.Fill(Cut(plate, 13), 0.95f);
    canvas.Shade(Outline(Grow(plate, -0.12f), 0.022f), 0.62f);
    // Gives the first Union a shape to join. The loop adds this left dot again, which does not
    // alter the union.
    Sdf marks = Circle({-0.2f, -0.42f}, 0.09f);
    for (float x : {-0.2f, 0.2f}) {
        const Sdf bar = Grow(
            Polygon(
                {{x - 0.08f, 0.46f}, {x + 0.08f, 0.46f}, {x + 0.03f, -0.2f}, {x - 0.03f, -0.2f}}),
            0.02f);
        marks = Union(Union(marks, bar), Circle({x, -0.42f}, 0.09f));
    }
    canvas.Cut(Cut(marks, 14, 0.012f));
    canvas.Wear(0.5f);
    return canvas.ToImage();
}

// The dig reminder: a pick over a broken stone.
Image Pickaxe() {
    IconCanvas canvas(kIconSize, kIconSize, 15);
    const Sdf haft = Segment({-0.62f, -0.7f}, {0.42f, 0.5f}, 0.07f);
    // The haft's round end reaches 0.5 + 0.07 = 0.57, just where the arc's inner edge lies (0.1 +
    // 0.55 - 0.08), so the circle is what fuses the two.
    const Sdf head =
        Union(Arc({0.42f, 0.1f}, 0.55f, 35.0f, 140.0f, 0.08f), Circle({0.44f, 0.62f}, 0.1f));
    canvas.Fill(Cut(Union(haft, head), 15, 0.015f), 0.95f);
    const Sdf stone =
        Grow(Polygon({{0.1f, -0.86f}, {0.82f, -0.8f}, {0.7f, -0.36f}, {0.28f, -0.3f}}), 0.04f);
    canvas.Fill(Cut(stone, 16, 0.03f), 0.7f);
    canvas.Cut(Segment({0.42f, -0.34f}, {0.5f, -0.82f}, 0.02f));
    canvas.Wear(0.4f);
    return canvas.ToImage();
}

// The bomb's clock running out: an hourglass with the last sand falling.
Image Hourglass() {
    IconCanvas canvas(kIconSize, kIconSize, 17);
    // The bulbs stop 0.02 short of the middle on each side; growing them by 0.03 below closes that
    // gap, so the outline runs round one glass instead of two.
    const Sdf glass =
        Union(Polygon({{-0.5f, 0.72f}, {0.5f, 0.72f}, {0.06f, 0.02f}, {-0.06f, 0.02f}}),
              Polygon({{-0.06f, -0.02f}, {0.06f, -0.02f}, {0.5f, -0.72f}, {-0.5f, -0.72f}}));
    const Sdf frame = Union(RoundedBox({0.0f, 0.82f}, {0.66f, 0.09f}, 0.03f),
                            RoundedBox({0.0f, -0.82f}, {0.66f, 0.09f}, 0.03f));
    canvas.Fill(Cut(Union(Outline(Grow(glass, 0.03f), 0.05f), frame), 17, 0.012f), 0.95f);
    canvas.Fill(Polygon({{-0.34f, -0.68f}, {0.34f, -0.68f}, {0.0f, -0.4f}}), 0.85f);
    // The stream's round end comes down to -0.38 - 0.02 = -0.40, the peak of the heap.
    canvas.Fill(Segment({0.0f, -0.02f}, {0.0f, -0.38f}, 0.02f), 0.85f);
    canvas.Wear(0.35f);
    return canvas.ToImage();
}

// Over the mouth of a tunnel whose torch is out: a flame struck through.
Image TorchOut() {
    IconCanvas canvas(kIconSize, kIconSize, 19);
    // Two overlapping circles give a lens with pointed ends, its tip at about y = 0.61; the lower
    // circle swells it into a belly.
    const Sdf flame =
        Union(Intersect(Circle({-0.35f, -0.05f}, 0.75f), Circle({0.35f, -0.05f}, 0.75f)),
              Circle({0.0f, -0.35f}, 0.42f));
    canvas.Fill(Cut(Intersect(flame, RoundedBox({0.0f, -0.05f}, {0.6f, 0.85f}, 0.0f)), 19), 0.9f);
    canvas.Cut(Intersect(Circle({-0.15f, 0.0f}, 0.4f), Circle({0.15f, 0.0f}, 0.4f)));
    // Clears a band twice as wide as the bar laid next, leaving a gap of 0.07 on each side that
    // keeps the bar apart from the flame. After the bar, this cut would erase it.
    canvas.Cut(Segment({-0.8f, -0.8f}, {0.8f, 0.8f}, 0.14f));
    canvas.Fill(Cut(Segment({-0.78f, -0.78f}, {0.78f, 0.78f}, 0.07f), 20, 0.01f), 1.0f);
    canvas.Wear(0.35f);
    return canvas.ToImage();
}

// The frame a hint draws round the control it teaches: a bright, rough-edged border.
Image HintFrame() {
    // At 192 by 128 the canvas reaches 1.5 to each side, so the border's outer edge at 1.42 + 0.06
    // = 1.48 just fits.
    IconCanvas canvas(192, 128, 23);
    const Sdf box = RoundedBox({0.0f, 0.0f}, {1.42f, 0.9f}, 0.26f);
    canvas.Fill(Cut(Outline(box, 0.06f), 23, 0.012f), 1.0f);
    return canvas.ToImage();
}

Image Bomb() {
    IconCanvas canvas(kIconSize, kIconSize, 21);
    const glm::vec2 centre{-0.12f, -0.2f};
    canvas.Fill(Cut(Circle(centre, 0.62f), 21, 0.015f), 0.72f);
    // The light on the iron, and the seam round its belly.
    canvas.Fill(Arc(centre, 0.44f, 112.0f, 168.0f, 0.05f), 1.0f);
    // The arc's ends fall slightly outside the ball, which leaves no mark there because Shade does
    // not add coverage.
    canvas.Shade(Arc(centre + glm::vec2(0.0f, 0.55f), 0.9f, 225.0f, 315.0f, 0.02f), 0.6f);
    // Built round the origin because Place turns about it before moving; the groove below takes
    // the same turn and offset to stay on the cap.
    const Sdf cap = Place(RoundedBox({0.0f, 0.0f}, {0.18f, 0.13f}, 0.04f), 42.0f, {0.27f, 0.31f});
    canvas.Fill(Cut(cap, 22, 0.01f), 0.82f);
    canvas.Shade(Place(Segment({-0.18f, 0.0f}, {0.18f, 0.0f}, 0.018f), 42.0f, {0.27f, 0.31f}),
                 0.6f);
    const Sdf fuse = Union(Union(Segment({0.36f, 0.42f}, {0.45f, 0.58f}, 0.035f),
                                 Segment({0.45f, 0.58f}, {0.60f, 0.63f}, 0.033f)),
                           Segment({0.60f, 0.63f}, {0.68f, 0.76f}, 0.03f));
    canvas.Fill(Cut(fuse, 23, 0.01f), 0.8f);
    std::vector<glm::vec2> star;
    // Odd points are the notches at 0.055; even ones are tips, alternately 0.2 and 0.15 long,
    // which makes eight rays.
    for (int i = 0; i < 16; ++i) {
        star.push_back(glm::vec2(0.75f, 0.84f) +
                       Dir(22.5f * i + 8.0f) * (i % 2 == 0 ? (i % 4 == 0 ? 0.2f : 0.15f) : 0.055f));
    }
    canvas.Fill(Polygon(std::move(star)), 1.0f);
    canvas.Wear(0.35f);
    return canvas.ToImage();
}

// A brush-painted arrow pointing along the angle (0: right).
Image Arrow(float degrees, uint32_t seed) {
    IconCanvas canvas(kIconSize, kIconSize, seed);
    const Sdf shaft = Segment({-0.35f, 0.0f}, {0.74f, 0.03f}, 0.16f);
    // The turn is therefore the angle less 180: 180 leaves the arrow as drawn, and 270 turns it by
    // 90 so that it points down. The groove needs the same turn as the arrow.
    const Sdf head = Grow(Polygon({{-0.84f, 0.0f}, {-0.22f, 0.58f}, {-0.22f, -0.58f}}), 0.07f);
    // Drawn pointing left, then turned.
    const Sdf arrow = Place(Union(shaft, head), degrees - 180.0f);
    canvas.Fill(Cut(arrow, seed, 0.03f), 0.95f);
    canvas.Shade(Place(Segment({-0.2f, 0.0f}, {0.62f, 0.02f}, 0.022f), degrees - 180.0f), 0.7f);
    canvas.Wear(0.4f);
    return canvas.ToImage();
}

Image FuelCan() {
    IconCanvas canvas(kIconSize, kIconSize, 31);
    // The triangle slices off the top left corner, where the spout leaves the can.
    const Sdf body = Subtract(RoundedBox({0.06f, -0.14f}, {0.58f, 0.76f}, 0.13f),
                              Polygon({{-0.7f, 0.26f}, {-0.7f, 1.0f}, {-0.04f, 1.0f}}));
    // The windows begin at 0.64, above the body's top at 0.62, so joining the handle to the body
    // does not fill them.
    const Sdf handle = Subtract(RoundedBox({0.26f, 0.70f}, {0.34f, 0.15f}, 0.07f),
                                Union(RoundedBox({0.09f, 0.70f}, {0.1f, 0.06f}, 0.03f),
                                      RoundedBox({0.43f, 0.70f}, {0.1f, 0.06f}, 0.03f)));
    const Sdf spout =
        Union(Segment({-0.36f, 0.42f}, {-0.60f, 0.70f}, 0.11f),
              Place(RoundedBox({0.0f, 0.0f}, {0.15f, 0.07f}, 0.03f), -49.0f, {-0.64f, 0.76f}));
    canvas.Fill(Cut(Union(Union(body, handle), spout), 31), 0.92f);
    // The stamped cross and the raised rim of the side panel.
    canvas.Shade(Union(Segment({-0.28f, 0.22f}, {0.40f, -0.58f}, 0.055f),
                       Segment({0.40f, 0.22f}, {-0.28f, -0.58f}, 0.055f)),
                 0.62f);
    canvas.Shade(Outline(RoundedBox({0.06f, -0.18f}, {0.44f, 0.52f}, 0.1f), 0.022f), 0.68f);
    // Redraws the spout's edge in tone, since the union above has merged it into the body.
    canvas.Shade(Outline(spout, 0.02f), 0.7f);
    canvas.Wear(0.6f);
    return canvas.ToImage();
}

Image Scare() {
    IconCanvas canvas(kIconSize, kIconSize, 41);
    // The lens of two circles is 1.1 - 0.68 = 0.42 high to each side of the middle and about 0.86
    // wide.
    const Sdf lids = Intersect(Circle({0.0f, -0.68f}, 1.1f), Circle({0.0f, 0.68f}, 1.1f));
    canvas.Fill(Cut(lids, 41, 0.018f), 0.9f);
    // Bloodshot: thin veins crawling from the corners towards the iris.
    const glm::vec2 veins[][2] = {
        {{-0.86f, 0.0f}, {-0.52f, 0.08f}},    {{-0.52f, 0.08f}, {-0.4f, 0.2f}},
        {{-0.70f, -0.05f}, {-0.45f, -0.16f}}, {{0.86f, 0.0f}, {0.55f, -0.06f}},
        {{0.55f, -0.06f}, {0.42f, -0.2f}},    {{0.68f, 0.06f}, {0.45f, 0.18f}}};
    for (const auto& vein : veins) canvas.Shade(Segment(vein[0], vein[1], 0.014f), 0.55f);
    canvas.Shade(Outline(lids, 0.03f), 0.6f);
    // Wider than the iris filled next, so a see-through ring of 0.08 is left round it.
    canvas.Cut(Circle({0.0f, 0.0f}, 0.37f));
    canvas.Fill(Cut(Circle({0.0f, 0.0f}, 0.29f), 42, 0.012f), 0.8f);
    for (int i = 0; i < 14; ++i) {
        const glm::vec2 d = Dir(360.0f / 14.0f * i + 5.0f);
        canvas.Shade(Segment(d * 0.12f, d * 0.26f, 0.012f), 0.7f);
    }
    // A slit pupil: the thing that looks back.
    canvas.Cut(Intersect(Circle({-0.24f, 0.0f}, 0.3f), Circle({0.24f, 0.0f}, 0.3f)));
    canvas.Fill(Circle({-0.1f, 0.12f}, 0.045f), 1.0f);
    canvas.Fill(Cut(Arc({0.0f, -0.95f}, 1.42f, 62.0f, 118.0f, 0.03f), 43, 0.01f), 0.75f);
    canvas.Wear(0.3f);
    return canvas.ToImage();
}

Image Pointer() {
    IconCanvas canvas(kIconSize, kIconSize, 51);
    const Sdf finger = Segment({-0.84f, 0.16f}, {-0.05f, 0.16f}, 0.13f);
    const Sdf fist = RoundedBox({0.28f, -0.10f}, {0.40f, 0.36f}, 0.17f);
    const Sdf cuff = RoundedBox({0.80f, -0.10f}, {0.13f, 0.44f}, 0.04f);
    canvas.Fill(Cut(Union(finger, fist), 51), 0.92f);
    canvas.Fill(Cut(cuff, 52), 0.7f);
    // The curled fingers, the thumb laid over them, the nail.
    for (float y : {-0.06f, -0.22f, -0.38f})
        canvas.Shade(Segment({-0.02f, y}, {0.42f, y - 0.01f}, 0.016f), 0.55f);
    // Filled after the creases so that it lies over them; the shadow under it follows, or this
    // fill would cover part of that line.
    canvas.Fill(Segment({-0.04f, 0.02f}, {0.30f, 0.05f}, 0.08f), 0.97f);
    canvas.Shade(Segment({-0.08f, -0.07f}, {0.30f, -0.04f}, 0.014f), 0.5f);
    canvas.Shade(RoundedBox({-0.74f, 0.2f}, {0.08f, 0.06f}, 0.04f), 0.72f);
    // A slot that parts the hand from the cuff, which otherwise touch.
    canvas.Cut(Segment({0.66f, -0.56f}, {0.66f, 0.36f}, 0.02f));
    canvas.Wear(0.3f);
    return canvas.ToImage();
}

Image Victory() {
    // Drawn for the 520 x 300 panel: dawn breaking over the hill you dug out of.
    IconCanvas canvas(260, 150, 61);
    const glm::vec2 sun{-0.2f, -0.3f};
    // Its lower edge is at 0.7 - 1.0 = -0.3, the height of the sun's centre, so only the upper
    // half of the disc remains.
    const Sdf sky = RoundedBox({0.0f, 0.7f}, {3.0f, 1.0f}, 0.0f);
    canvas.Fill(Cut(Intersect(Circle(sun, 0.5f), sky), 61, 0.015f), 1.0f);
    for (int i = 0; i < 11; ++i) {
        // Eleven rays in steps of 15.6 degrees, from 12 to 168, even about the vertical. Their
        // bases start at 0.62, clear of the disc's 0.5.
        const float angle = 12.0f + 156.0f / 10.0f * i;
        const glm::vec2 d = Dir(angle), side{-d.y, d.x};
        const float from = 0.62f, to = i % 2 == 0 ? 1.05f : 0.88f;
        canvas.Fill(Cut(Polygon({sun + d * from + side * 0.045f, sun + d * to,
                                 sun + d * from - side * 0.045f}),
                        62 + i, 0.01f),
                    0.95f);
    }
    const Sdf hill = Union(Union(Circle({-1.3f, -1.35f}, 1.1f), Circle({0.2f, -1.7f}, 1.35f)),
                           Circle({1.5f, -1.3f}, 1.05f));
    // Reaches below the land's lower edge (-1.0 against -0.92), so the opening is not closed off
    // at its foot.
    const Sdf mouth =
        Union(RoundedBox({1.12f, -0.86f}, {0.17f, 0.14f}, 0.0f), Circle({1.12f, -0.72f}, 0.17f));
    const Sdf land = Intersect(hill, RoundedBox({0.0f, -0.52f}, {1.62f, 0.4f}, 0.32f));
    canvas.Fill(Cut(Subtract(land, mouth), 70, 0.035f), 0.78f);
    canvas.Fill(Cut(Outline(mouth, 0.04f), 71, 0.01f), 0.6f);
    canvas.Wear(0.35f);
    return canvas.ToImage();
}

Image Button() {
    // Wider than tall, like most controls; the plate is stretched to each control's box.
    IconCanvas canvas(192, 96, 81);
    const Sdf plate = RoundedBox({0.0f, 0.0f}, {1.94f, 0.92f}, 0.32f);
    canvas.Fill(Cut(plate, 81, 0.02f), 0.9f);
    canvas.Shade(Outline(Grow(plate, -0.16f), 0.03f), 0.6f);
    canvas.Wear(0.5f);
    return canvas.ToImage();
}

// Built on the first call and kept for the rest of the run. MenuAssets asks for "button" and
// "scare" by these strings; a renamed entry would give it an empty image.
const IconMakers& Makers() {
    static const IconMakers makers{
        {"button", Button},
        {"warning", Warning},
        {"danger", Danger},
        {"pickaxe", Pickaxe},
        {"hourglass", Hourglass},
        {"torchOut", TorchOut},
        {"hintFrame", HintFrame},
        {"bomb", Bomb},
        {"arrowLeft", [] { return Arrow(180.0f, 71); }},
        {"arrowDown", [] { return Arrow(270.0f, 72); }},
        {"fuelCan", FuelCan},
        {"scare", Scare},
        {"pointer", Pointer},
        {"victory", Victory},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = NamesOf(Makers());
    return names;
}

// Paints afresh on each call and keeps nothing, so a caller that needs the image again should hold
// on to it.
Image Paint(std::string_view name) {
    return PaintFrom(Makers(), name);
}

void Register(Renderer& renderer) {
    RegisterWith(renderer, Makers());
}

}  // namespace gk::content::Icons
