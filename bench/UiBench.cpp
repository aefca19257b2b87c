// What the UI costs per frame on a canvas of 200 elements: hit-testing a touch, the draw order,
// and laying out text with a fixed glyph advance (the font atlas's lookup is not part of it).
// Run with scripts/bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace gk {
namespace {

// 20 panels under a canvas, each with a group and 9 buttons: 200 graphics in all.
struct CanvasOf200 {
    // The root carries no image, so the graphics are the 20 panel images and 20 x 9 = 180 button
    // images. The body can use engine because members are initialised before it runs, although
    // they are declared below.
    CanvasOf200() {
        SceneObject& root = engine.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            SceneObject& panel = engine.CreateObject("Panel", &root.GetTransform());
            RectTransform& rect = panel.AddComponent<RectTransform>();
            rect.anchorMin = {0.05f * static_cast<float>(p % 4), 0.2f * static_cast<float>(p / 4)};
            rect.anchorMax = rect.anchorMin + glm::vec2(0.25f, 0.2f);
            rect.sizeDelta = {0, 0};
            panel.AddComponent<CanvasGroup>();
            panel.AddComponent<UiImage>();
            for (int b = 0; b < 9; ++b) {
                SceneObject& button = engine.CreateObject("Button", &panel.GetTransform());
                RectTransform& place = button.AddComponent<RectTransform>();
                // Both anchors are one point, halfway up the panel, so the button's size comes
                // from sizeDelta alone. The nine points run from 0 to 0.8 across.
                place.anchorMin = place.anchorMax = {0.1f * static_cast<float>(b), 0.5f};
                place.sizeDelta = {40, 30};
                button.AddComponent<UiImage>();
                button.AddComponent<Button>();
            }
        }
    }
    // Must stay above ui, which is constructed from it; members are also destroyed in reverse, so
    // ui goes first.
    Engine engine{std::make_unique<HeadlessPlatform>(HeadlessOptions{})};
    UiSystem ui{engine};
};

void BM_UiHitTest200(benchmark::State& state) {
    CanvasOf200 canvas;
    glm::vec2 point{100, 100};
    for (auto _ : state) {
        // The touch moves on each time so that one lookup isn't repeated. From 100 it climbs by 37
        // to 1210, falls back to 10, then cycles through 34 positions up to 1231; y stays at 100.
        point.x = point.x > 1200 ? 10 : point.x + 37;
        benchmark::DoNotOptimize(canvas.ui.ButtonAt(point));
    }
}
BENCHMARK(BM_UiHitTest200);

void BM_UiDrawOrder200(benchmark::State& state) {
    CanvasOf200 canvas;
    // The order is worked out anew each iteration on an unchanged scene.
    for (auto _ : state) benchmark::DoNotOptimize(GraphicsInDrawOrder(canvas.engine.scene));
}
BENCHMARK(BM_UiDrawOrder200);

void BM_TextLayoutParagraph(benchmark::State& state) {
    std::string text;
    // Ten copies make 740 bytes, and the tag in each makes the layout change font size twice per
    // sentence.
    for (int i = 0; i < 10; ++i)
        text += "The torches are burning low and <size=28>something</size> breathes below. ";
    TextLayoutSettings settings;
    settings.fontSize = 20;
    settings.boxSize = {600, 400};
    settings.alignment = TextAnchor::MiddleCenter;
    // The character is ignored, so width depends only on size: 11 units at size 20, where 54
    // characters fit the 600 wide box, and 15.4 at size 28.
    const GlyphAdvance advance = [](char32_t, int size) {
        return static_cast<float>(size) * 0.55f;
    };
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, settings, advance));
    // Throughput counts the raw text, so the size tags are included in the bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextLayoutParagraph);

}  // namespace
}  // namespace gk

BENCHMARK_MAIN();
