#include "game/content/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Renderer.h"
#include "game/content/IconCanvas.h"
#include "game/content/IconMakers.h"

namespace gk::content::MenuIcons {
namespace {

using namespace Shape;

// A hand-cut edge, as the HUD's icons have.
Sdf Cut(Sdf shape, uint32_t seed, float amount = 0.02f) {
    return Rough(Rough(std::move(shape), amount, 5.0f, seed), amount * 0.45f, 17.0f, seed + 1u);
}

// A flame: a round belly narrowing to a tip that leans, with a tongue licking off its side.
Sdf FlameShape(glm::vec2 at, float size, float lean) {
    const Sdf belly = Circle(at + glm::vec2(0.0f, -0.35f) * size, 0.42f * size);
    const Sdf body =
        Polygon({at + glm::vec2(-0.41f, -0.3f) * size, at + glm::vec2(0.41f, -0.3f) * size,
                 at + glm::vec2(0.1f + lean, 0.95f) * size});
    const Sdf tongue =
        Polygon({at + glm::vec2(0.18f, -0.05f) * size, at + glm::vec2(0.36f, 0.0f) * size,
                 at + glm::vec2(0.5f + lean, 0.55f) * size});
    return Union(Union(belly, Grow(body, 0.02f * size)), tongue);
}

Image Flame() {
    IconCanvas canvas(128, 128, 91);
    const Sdf outer = FlameShape({0.0f, -0.12f}, 1.0f, 0.08f);
    canvas.Fill(Cut(outer, 91), 0.75f);
    // The hot heart, brighter in its tone.
    canvas.Fill(Cut(FlameShape({0.02f, -0.3f}, 0.55f, 0.02f), 93, 0.015f), 1.0f);
    return canvas.ToImage();
}

Image Tick() {
    IconCanvas canvas(96, 96, 95);
    const Sdf tick = Union(Segment({-0.62f, 0.02f}, {-0.18f, -0.5f}, 0.14f),
                           Segment({-0.18f, -0.5f}, {0.66f, 0.6f}, 0.14f));
    canvas.Fill(Cut(tick, 95, 0.015f), 1.0f);
    return canvas.ToImage();
}

Image Knob() {
    IconCanvas canvas(64, 96, 97);
    const Sdf knob = RoundedBox({0.0f, 0.0f}, {0.5f, 0.9f}, 0.22f);
    canvas.Fill(Cut(knob, 97, 0.015f), 0.95f);
    for (float y : {-0.25f, 0.0f, 0.25f})
        canvas.Shade(Segment({-0.25f, y}, {0.25f, y}, 0.03f), 0.6f);
    return canvas.ToImage();
}

Image Bubble() {
    IconCanvas canvas(256, 128, 99);
    const Sdf box = RoundedBox({0.1f, 0.12f}, {1.75f, 0.7f}, 0.4f);
    const Sdf tail = Polygon({{-1.2f, -0.4f}, {-0.6f, -0.4f}, {-1.55f, -0.95f}});
    canvas.Fill(Cut(Union(box, tail), 99, 0.02f), 0.95f);
    canvas.Shade(Outline(Grow(box, -0.08f), 0.02f), 0.75f);
    return canvas.ToImage();
}

// The intro's closing picture: the fallen mouth of the mine, the rubble heaped before it, a
// figure with a torch in the foreground, and two eyes in the dark of the arch.
Image IntroPicture() {
    constexpr int kWidth = 512, kHeight = 288;
    IconCanvas canvas(kWidth, kHeight, 101);
    const float across = static_cast<float>(kWidth) / kHeight;           // canvas half-width
    canvas.Fill(RoundedBox({0.0f, 0.0f}, {across, 1.0f}, 0.0f), 0.32f);  // rock
    canvas.Wear(0.6f);
    // The arch of the mouth and its timbers.
    const Sdf mouth =
        Union(RoundedBox({0.35f, -0.35f}, {0.62f, 0.55f}, 0.0f), Circle({0.35f, 0.18f}, 0.62f));
    canvas.Fill(Cut(Grow(mouth, 0.12f), 103, 0.03f), 0.55f);
    canvas.Fill(Cut(mouth, 104, 0.025f), 0.02f);
    canvas.Fill(Cut(Segment({-0.3f, -0.95f}, {-0.28f, 0.25f}, 0.07f), 105), 0.62f);
    canvas.Fill(Cut(Segment({1.0f, -0.95f}, {0.98f, 0.25f}, 0.07f), 106), 0.62f);
    canvas.Fill(Cut(Segment({-0.42f, 0.3f}, {1.12f, 0.22f}, 0.075f), 107), 0.66f);
    // Rubble across the foot of the mouth, a slope of rock fallen from the roof.
    for (int i = 0; i < 9; ++i) {
        const float x = -0.5f + 0.2f * static_cast<float>(i);
        const float y = -0.88f + 0.08f * std::sin(static_cast<float>(i) * 2.3f);
        canvas.Fill(Cut(Circle({x, y}, 0.16f + 0.04f * std::cos(i * 1.7f)), 110u + i, 0.04f),
                    0.4f + 0.05f * static_cast<float>(i % 3));
    }
    // The figure in the foreground, dark against the torchlight, the torch raised.
    const Sdf figure = Union(
        Union(Circle({-1.05f, -0.2f}, 0.1f), RoundedBox({-1.05f, -0.62f}, {0.15f, 0.33f}, 0.08f)),
        Segment({-0.96f, -0.45f}, {-0.78f, -0.15f}, 0.045f));
    canvas.Fill(Cut(figure, 121, 0.01f), 0.06f);
    canvas.Fill(Segment({-0.78f, -0.15f}, {-0.74f, 0.05f}, 0.025f), 0.2f);
    canvas.Fill(Cut(FlameShape({-0.73f, 0.14f}, 0.12f, 0.03f), 122, 0.01f), 1.0f);
    Image image = canvas.ToImage();

    // Into the torch's colours: soot black through ember brown and ochre to the flame's yellow.
    auto ramp = [](float v) {
        const Color stops[] = {{0.02f, 0.015f, 0.02f, 1},
                               {0.22f, 0.11f, 0.06f, 1},
                               {0.55f, 0.33f, 0.15f, 1},
                               {0.85f, 0.62f, 0.32f, 1},
                               {1.0f, 0.92f, 0.6f, 1}};
        const float at = std::clamp(v, 0.0f, 1.0f) * 4.0f;
        const int i = std::min(3, static_cast<int>(at));
        return Lerp(stops[i], stops[i + 1], at - static_cast<float>(i));
    };
    // The light of the torch falls off across the picture; the eyes glow red in the dark.
    const glm::vec2 torch{-0.73f, 0.14f};
    const Sdf eyes = Union(Circle({0.24f, -0.05f}, 0.028f), Circle({0.4f, -0.04f}, 0.028f));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* px = image.Pixel(x, y);
            const glm::vec2 p = canvas.PointAt(x, y);
            const float light = 0.45f + 0.75f / (1.0f + 2.5f * glm::dot(p - torch, p - torch));
            Color c = ramp(px[0] / 255.0f * light);
            const float glow = std::clamp(-eyes(p) / 0.02f + 0.5f, 0.0f, 1.0f);
            c = Lerp(c, Color{1.0f, 0.12f, 0.05f, 1.0f}, glow);
            px[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
            px[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
            px[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
            px[3] = 255;
        }
    }
    return image;
}

const IconMakers& Makers() {
    static const IconMakers makers{
        {"flame", Flame},
        {"tick", Tick},
        {"knob", Knob},
        {"bubble", Bubble},
        {"introPicture", IntroPicture},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = NamesOf(Makers());
    return names;
}

Image Paint(std::string_view name) {
    return PaintFrom(Makers(), name);
}

void Register(Renderer& renderer) {
    RegisterWith(renderer, Makers());
}

}  // namespace gk::content::MenuIcons
