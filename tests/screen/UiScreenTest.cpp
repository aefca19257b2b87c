// The UI drawn over the scene on a real window: texts where they are laid out, groups that hide
// what they hold, scroll views that cut what they hold at their edge, screen captures shown on
// raw images, and the showcase tunnel as a whole.

#include <cstdlib>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/ShowcaseScene.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

class UiScreenTest : public ScreenTest {
protected:
    Transform& MakeCanvas() {
        SceneObject& object = engine->CreateObject("Canvas");
        auto& canvas = object.AddComponent<Canvas>();
        canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        object.AddComponent<RectTransform>().Stretch();
        return object.GetTransform();
    }
    template <class T>
    T& Add(Transform& parent, Rect rect) {
        SceneObject& object = engine->CreateObject("Element", &parent);
        auto& r = object.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = rect.Min();
        r.sizeDelta = rect.Size();
        return object.AddComponent<T>();
    }
    // Pixels brighter than the threshold inside a screen rectangle.
    static int BrightIn(const Image& image, Rect rect, int threshold = 300) {
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.Max().y); ++y) {
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.Max().x); ++x) {
                count += Brightness(At(image, {x, y})) > threshold;
            }
        }
        return count;
    }
};

TEST_F(UiScreenTest, TextLightsPixelsInsideItsRectangleAndNowhereElse) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    Transform& canvas = MakeCanvas();
    auto& text = Add<Text>(canvas, {20, 140, 200, 60});
    text.text = "Dig";
    text.fontSize = 40;
    text.color = Color::white;
    const Image frame = Frame();
    EXPECT_GT(BrightIn(frame, {20, 140, 200, 60}), 150) << "the glyphs are drawn in the text's box";
    EXPECT_EQ(BrightIn(frame, {0, 0, 320, 130}), 0);
    EXPECT_EQ(BrightIn(frame, {0, 205, 320, 35}), 0);
    EXPECT_EQ(BrightIn(frame, {120, 140, 200, 60}), 0)
        << "three letters at 40 px end well before x 120";
    // Over the scene: a white box behind the text takes the text's colour where glyphs are.
    text.color = Color::red;
    AddShape(MeshBuilder::Box({20, 20, 1}), Unlit(Color::white), {0, 0, 5});
    const Image over = Frame();
    int red = 0;
    for (int y = 140; y < 200; ++y)
        for (int x = 20; x < 120; ++x) {
            const Rgb c = At(over, {x, y});
            red += c.r > 200 && c.g < 60 && c.b < 60;
        }
    EXPECT_GT(red, 100);
    EXPECT_LE(renderer->LastFrameStats().drawCalls, 2) << "the box and one batch for the text";
}

TEST_F(UiScreenTest, CanvasGroupAtAlphaZeroDrawsNothingAndLetsTouchesThrough) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::blue);
    Transform& canvas = MakeCanvas();
    SceneObject& panel = engine->CreateObject("Panel", &canvas);
    panel.AddComponent<RectTransform>().Stretch();
    auto& group = panel.AddComponent<CanvasGroup>();
    Add<UiImage>(panel.GetTransform(), {40, 40, 240, 160}).color = Color::white;
    Add<Text>(panel.GetTransform(), {40, 40, 240, 160}).text = "Hidden";
    ExpectNear(Centre(Frame()), Color::white);

    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    const Image hidden = Frame();
    EXPECT_EQ(BrightIn(hidden, {0, 0, 320, 240}, 260), 0);
    ExpectNear(Centre(hidden), Color::blue);
    EXPECT_EQ(RaycastTop(engine->scene, {160, 120}), nullptr);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0);
}

TEST_F(UiScreenTest, ScrollViewCutsItsContentAtTheViewportsEdge) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::blue);
    Transform& canvas = MakeCanvas();
    Add<UiImage>(canvas, {0, 0, 320, 240}).color = Color::red;  // what lies behind the view
    auto& scroll = Add<ScrollRect>(canvas, {80, 60, 160, 120});
    // White content larger than the view on every side, with a green bar running out of the
    // view's right edge at x 240.
    auto& content = Add<UiImage>(scroll.GetTransform(), {-100, -100, 400, 300});
    scroll.content = content.GetRectTransform();
    Add<UiImage>(content.GetTransform(), {200, 150, 200, 20}).color = Color::green;

    const Image frame = Frame();
    for (const glm::vec2 inside :
         {glm::vec2{80, 60}, glm::vec2{239, 179}, glm::vec2{80, 179}, glm::vec2{160, 100}}) {
        SCOPED_TRACE(testing::Message() << inside.x << ", " << inside.y);
        ExpectNear(At(frame, inside), Color::white);
    }
    for (const glm::vec2 outside : {glm::vec2{79, 100}, glm::vec2{240, 100}, glm::vec2{160, 59},
                                    glm::vec2{160, 180}, glm::vec2{300, 200}}) {
        SCOPED_TRACE(testing::Message() << outside.x << ", " << outside.y);
        ExpectNear(At(frame, outside), Color::red);
    }
    ExpectNear(At(frame, {239, 120}), Color::green);
    ExpectNear(At(frame, {240, 120}), Color::red);  // the bar ends with the view

    // Scrolled to the far end the content still stops at the same edges.
    scroll.SetNormalizedPosition({1.0f, 1.0f});
    const Image scrolled = Frame();
    ExpectNear(At(scrolled, {239, 179}), Color::white);
    ExpectNear(At(scrolled, {240, 179}), Color::red);
    ExpectNear(At(scrolled, {79, 60}), Color::red);
    // The bar went down with the content to y 30..50, below the view: not drawn at all.
    ExpectNear(At(scrolled, {100, 40}), Color::red);
    ExpectNear(At(scrolled, {100, 100}), Color::white);
}

TEST_F(UiScreenTest, ScreenCaptureShowsOnARawImageThroughItsUvRect) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    // Red on the left half of the screen, blue on the right.
    AddShape(MeshBuilder::Box({10, 10, 1}), Unlit(Color::red), {-5, 0, 5});
    AddShape(MeshBuilder::Box({10, 10, 1}), Unlit(Color::blue), {5, 0, 5});
    auto capture = std::make_shared<Texture>();
    capture->filterMode = FilterMode::Point;
    bool captured = false;
    renderer->CaptureScreenToTexture(capture, [&](Texture&) { captured = true; });
    Frame();
    ASSERT_TRUE(captured);
    ASSERT_EQ(capture->Width(), 320);
    ExpectNear(At(capture->image, {40, 200}), Color::red);  // top row first, like any frame

    // The right half of the screen shows the left half of the capture.
    Transform& canvas = MakeCanvas();
    auto& raw = Add<RawImage>(canvas, {160, 0, 160, 240});
    raw.texture = renderer->RegisterTexture(capture);
    raw.uvRect = {0.0f, 0.0f, 0.5f, 1.0f};
    const Image shown = Frame();
    ExpectNear(At(shown, {80, 120}), Color::red);
    ExpectNear(At(shown, {240, 120}), Color::red);  // the captured left half, shown on the right
    raw.color = {1, 1, 1, 0.5f};
    ExpectNear(At(Frame(), {240, 120}), {0.5f, 0.0f, 0.5f, 1.0f}, 4);
}

TEST_F(UiScreenTest, ShowcaseTunnelIsWarmAtTheTorchAndBlueBlackDownTheDrift) {
    platform->SetWindowSize({640, 360});
    ParticleWorld particles(*engine);
    BuildShowcaseScene(*engine);
    for (int i = 0; i < 20; ++i) engine->RunFrame(1.0 / 30.0);
    const Image frame = Frame();
    if (const char* keep = std::getenv("GLOAMKEEP_KEEP_SHOWCASE")) WritePng(keep, frame);
    Camera* camera = Camera::Main(*engine);
    ASSERT_NE(camera, nullptr);
    int total = 0;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        total += frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2];
    EXPECT_GT(total / (frame.width * frame.height), 15) << "not a black frame";

    // Around the torch's flame: bright and warm.
    SceneObject* torch = nullptr;
    for (Light* light : engine->scene.FindObjectsOfType<Light>()) {
        if (light->GetGameObject().name == "Torch") torch = &light->GetGameObject();
    }
    ASSERT_NE(torch, nullptr);
    const glm::vec2 flame = glm::vec2(camera->WorldToScreenPoint(torch->GetTransform().Position()));
    int warm = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            const Rgb c = At(frame, flame + glm::vec2(dx, dy));
            warm += c.r > 180 && c.r > c.b * 2;
        }
    EXPECT_GT(warm, 40) << "the flame at " << flame.x << "," << flame.y;

    // The drift far ahead sinks into the blue-black fog.
    const Rgb far = At(frame, glm::vec2(camera->WorldToScreenPoint({0.0f, 0.3f, 26.0f})));
    EXPECT_GE(far.b, far.r);
    EXPECT_LT(Brightness(far), 60);
    EXPECT_GT(renderer->LastFrameStats().drawCalls, 0);
}

}  // namespace
}  // namespace gk::test
