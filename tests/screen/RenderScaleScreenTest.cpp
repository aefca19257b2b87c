// The 3D view drawn at a scale of the window: stretched over all of it, under a UI that stays at
// the window's own resolution, so that what is drawn lands where it did at full scale and a touch
// lands on the control drawn under it; captures stay at the window's size.

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/App.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/night/Game.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    [[nodiscard]] bool Empty() const { return maxX < 0; }
    [[nodiscard]] glm::vec2 Centre() const {
        return {(minX + maxX) / 2.0f + 0.5f, (minY + maxY) / 2.0f + 0.5f};
    }
};

// The screen box ((0, 0) bottom left) of the pixels that pass.
template <class Pass>
Box PixelsWhere(const Image& image, Pass pass) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!pass(ScreenTest::At(image, {x, y}))) continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return box;
}

bool Red(Rgb c) {
    return c.r > 150 && c.g < 80 && c.b < 80;
}
bool Green(Rgb c) {
    return c.g > 150 && c.r < 80 && c.b < 80;
}

class RenderScaleScreenTest : public ScreenTest {
protected:
    // A phone: the pointer of the shared display, wherever other tests' windows move it, is no
    // touch (as a mouse, it could leave the button between press and release).
    [[nodiscard]] std::optional<DeviceType> Device() const override { return DeviceType::Phone; }
    Transform& MakeCanvas() {
        SceneObject& object = engine->CreateObject("Canvas");
        auto& canvas = object.AddComponent<Canvas>();
        canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        object.AddComponent<RectTransform>().Stretch();
        return object.GetTransform();
    }
    template <class T>
    T& Add(Transform& parent, const char* name, Rect rect) {
        SceneObject& object = engine->CreateObject(name, &parent);
        auto& r = object.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = rect.Min();
        r.sizeDelta = rect.Size();
        return object.AddComponent<T>();
    }
    Image FrameAt(float scale) {
        renderer->fixedScale = scale;
        Frame();
        const Image frame = Frame();
        EXPECT_EQ(renderer->RenderScale(), scale);
        return frame;
    }
};

TEST_F(RenderScaleScreenTest, ViewAtHalfScaleCoversTheWindowWhereItDidAtFullScale) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::blue);
    AddShape(MeshBuilder::Box({2, 2, 1}), Unlit(Color::red), {1.5f, 0.5f, 6});
    const Image full = FrameAt(1.0f);
    const Image half = FrameAt(0.5f);
    ASSERT_EQ(half.width, 320) << "captures are at the window's size";
    ASSERT_EQ(half.height, 240);
    const Box atFull = PixelsWhere(full, Red), atHalf = PixelsWhere(half, Red);
    ASSERT_FALSE(atFull.Empty());
    ASSERT_FALSE(atHalf.Empty()) << "the view is drawn";
    // Two pixels of the window are one of the view: the edges move by at most that.
    EXPECT_NEAR(atHalf.minX, atFull.minX, 2);
    EXPECT_NEAR(atHalf.maxX, atFull.maxX, 2);
    EXPECT_NEAR(atHalf.minY, atFull.minY, 2);
    EXPECT_NEAR(atHalf.maxY, atFull.maxY, 2);
    // The stretched view reaches every corner of the window: the background, not black.
    for (const glm::vec2 corner :
         {glm::vec2(0, 0), glm::vec2(319, 0), glm::vec2(0, 239), glm::vec2(319, 239)}) {
        ExpectNear(At(half, corner), Color::blue);
    }
}

TEST_F(RenderScaleScreenTest, UiOverAHalfScaleViewStaysSharpAndTakesTouchesWhereItIsDrawn) {
    UiSystem ui(*engine);
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    Transform& canvas = MakeCanvas();
    auto& text = Add<Text>(canvas, "Label", {20, 150, 200, 60});
    text.text = "Dig";
    text.fontSize = 40;
    text.color = Color::white;
    auto& image = Add<UiImage>(canvas, "Go", {200, 40, 60, 40});
    image.color = Color::green;
    Button& button = image.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    const Image full = FrameAt(1.0f);
    const Image half = FrameAt(0.5f);
    // Not a pixel of the UI changes with the view's scale.
    int differing = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Rgb a = At(full, {x, y}), b = At(half, {x, y});
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    EXPECT_EQ(differing, 0) << "the texts and images are drawn at the window's resolution";

    // A touch at the middle of the green the window shows presses the button; one just left of
    // it does not.
    const Box drawn = PixelsWhere(half, Green);
    ASSERT_FALSE(drawn.Empty());
    auto tap = [&](glm::vec2 at) {
        engine->input.Enqueue({InputEventType::TouchDown, at, 0});
        engine->RunFrame(1.0 / 30.0);
        engine->input.Enqueue({InputEventType::TouchUp, at, 0});
        engine->RunFrame(1.0 / 30.0);
    };
    tap({static_cast<float>(drawn.minX) - 3.0f, drawn.Centre().y});
    EXPECT_EQ(clicks, 0);
    tap(drawn.Centre());
    EXPECT_EQ(clicks, 1);
}

// The game itself on a window at half scale: the night's pause button, tapped in the middle of
// where its layout puts it (where the UI is drawn, as above), pauses the night; the screenshot
// is the window's size.
TEST(RenderScaleNight, PauseButtonDrawnOverAHalfScaleNightPausesIt) {
    std::string problem;
    const std::string display = ScreenDisplay(problem);
    ASSERT_FALSE(display.empty()) << problem;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("gloamkeep-scale-night-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        SdlOptions window;
        window.size = {640, 360};
        window.dataFolder = folder;
        window.pauseOnFocusLoss = false;
        // A phone: the pointer of the shared display, wherever other tests' windows move it,
        // is no touch.
        window.device = DeviceType::Phone;
        auto opened = SdlPlatform::Open(window);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SdlPlatform>>(opened))
            << std::get<std::string>(opened);
        Options options;
        options.night = 1;
        options.seed = 3;
        options.renderScale = 0.5f;
        App app(options, std::move(std::get<std::unique_ptr<SdlPlatform>>(opened)));
        EXPECT_EQ(app.GetRenderer().quality, RenderQuality::Auto)
            << "a player's window chooses its scale; --render-scale overrides it";
        ASSERT_FALSE(app.Start().has_value());
        Engine& engine = app.GetEngine();
        for (int i = 0; i < 200 && !(Game::Instance() && Game::Instance()->isGame); ++i)
            engine.RunFrame(1.0 / 30.0);
        ASSERT_TRUE(Game::Instance() && Game::Instance()->isGame) << app.StateLine();
        for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 30.0);
        EXPECT_EQ(app.GetRenderer().RenderScale(), 0.5f);
        const Image shot = engine.GetPlatform().CaptureScreen();
        EXPECT_EQ(shot.width, 640);
        EXPECT_EQ(shot.height, 360);
        if (const char* keep = std::getenv("GLOAMKEEP_KEEP_NIGHT"))
            WritePng(std::string(keep) + "/night-hub-half.png", shot);

        SceneObject* pause = engine.scene.Find("ButtonPause");
        ASSERT_NE(pause, nullptr);
        const Rect drawn = pause->GetComponent<RectTransform>()->ScreenRect();
        ASSERT_FALSE(Game::Instance()->isPaused);
        engine.input.Enqueue({InputEventType::TouchDown, drawn.Center(), 0});
        engine.RunFrame(1.0 / 30.0);
        engine.input.Enqueue({InputEventType::TouchUp, drawn.Center(), 0});
        engine.RunFrame(1.0 / 30.0);
        engine.RunFrame(1.0 / 30.0);
        EXPECT_TRUE(Game::Instance()->isPaused) << "touched at " << drawn.Center().x << ","
                                                << drawn.Center().y << ": " << app.StateLine();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace gk::test
