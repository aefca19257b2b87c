// The player's brightness on a real screen: the curve moves the mid-greys of what is shown and
// of a screenshot, leaves black and white alone, and is not laid into the frames the game captures
// for itself (a scare's after-images), which the curve brightens once more when they are shown.

#include <memory>

#include "engine/render/BrightnessCurve.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

class BrightnessScreenTest : public ScreenTest {
protected:
    // Three patches across the screen: black, the grey of 128, white.
    void SetUp() override {
        ScreenTest::SetUp();
        SceneObject& canvas = engine->CreateObject("Canvas");
        canvas.AddComponent<RectTransform>().Stretch();
        canvas.AddComponent<Canvas>().uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        const Color patches[] = {
            Color::black, {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}, Color::white};
        for (int i = 0; i < 3; ++i) {
            SceneObject& patch = engine->CreateObject("Patch", &canvas.GetTransform());
            RectTransform& rect = patch.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.anchoredPosition = {i * 106.0f, 0};
            rect.sizeDelta = {106, 240};
            patch.AddComponent<UiImage>().color = patches[i];
        }
    }
    static Rgb Patch(const Image& image, int i) { return At(image, {i * 106 + 53, 120}); }
};

TEST_F(BrightnessScreenTest, TheCurveMovesTheMidGreysOfTheScreenshotButNotBlackOrWhite) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::black);
    for (const float gamma : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(gamma);
        renderer->gamma = gamma;
        const Image shown = Frame();
        const int grey = MakeBrightnessTable(gamma)[128];
        EXPECT_EQ(Patch(shown, 0).r, 0);
        EXPECT_EQ(Patch(shown, 1).r, grey);
        EXPECT_EQ(Patch(shown, 1).g, grey);
        EXPECT_EQ(Patch(shown, 2).b, 255);
        // The frame as drawn, which the game's own captures take, is the same at every gamma.
        const Image drawn = platform->CaptureFrame();
        EXPECT_EQ(Patch(drawn, 1).r, 128);
        EXPECT_EQ(Patch(drawn, 2).r, 255);
    }
    EXPECT_EQ(MakeBrightnessTable(2.0f)[128], 181);
}

TEST_F(BrightnessScreenTest, TheGamesOwnCapturesAreTakenBeforeTheCurve) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::black);
    renderer->gamma = 2.0f;
    auto target = std::make_shared<Texture>();
    bool done = false;
    renderer->CaptureScreenToTexture(target, [&](Texture&) { done = true; });
    Frame();
    ASSERT_TRUE(done);
    EXPECT_EQ(Patch(target->image, 1).r, 128);
    EXPECT_EQ(Patch(platform->CaptureScreen(), 1).r, 181);
}

}  // namespace
}  // namespace gk::test
