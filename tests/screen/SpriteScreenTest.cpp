// Sprites and painted icons on a real window: a sprite's texture colours, its flips, its tint
// and a half-faded blend; a HUD icon whose holes show the scene and whose body shows the tint.

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/Icons.h"
#include "game/toolkit/Functions.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

// Each test builds a small scene on the fixture's engine, draws it with Frame() and compares
// single pixels with the colours set here. Quadrants() makes a texture whose four texels all
// differ, and Corners() finds their places on the screen through the camera, so a flip or a tint
// is read at the same four points. The sprite test changes one sprite from frame to frame, so each
// step starts from the state the last one left. Blue kScene is the camera's background: it shows
// where nothing is drawn and mixes in where a sprite is half clear.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1}, kWhite{1, 1, 1, 1};
const Color kScene{0.0f, 0.0f, 1.0f, 1.0f};

class SpriteScreenTest : public ScreenTest {
protected:
    // Four texels: red and green on top, yellow and white below.
    static std::shared_ptr<Texture> Quadrants() {
        auto texture = std::make_shared<Texture>(Image(2, 2));
        // Point filtering keeps each quarter of the sprite one flat colour, so a sample need not
        // hit a texel's exact centre.
        texture->filterMode = FilterMode::Point;
        const Color colours[] = {kRed, kGreen, kYellow, kWhite};
        for (int i = 0; i < 4; ++i) {
            // Row 0 is the top of the image: i = 2 gives x 0, y 1, the bottom-left texel, which is
            // yellow.
            uint8_t* p = texture->image.Pixel(i % 2, i / 2);
            p[0] = static_cast<uint8_t>(colours[i].r * 255);
            p[1] = static_cast<uint8_t>(colours[i].g * 255);
            p[2] = static_cast<uint8_t>(colours[i].b * 255);
            p[3] = 255;
        }
        return texture;
    }
    // The colours in the sprite's top-left, top-right, bottom-left and bottom-right quarters.
    std::array<Rgb, 4> Corners(const Camera& camera, const Image& frame) const {
        std::array<Rgb, 4> out{};
        // The sprite is 2 by 2 units at depth 3 and spans -1..1, so these points are the centres
        // of its quarters, in the same order as the colours in Quadrants().
        const glm::vec3 points[] = {
            {-0.5f, 0.5f, 3}, {0.5f, 0.5f, 3}, {-0.5f, -0.5f, 3}, {0.5f, -0.5f, 3}};
        for (int i = 0; i < 4; ++i)
            out[i] = At(frame, glm::vec2(camera.WorldToScreenPoint(points[i])));
        return out;
    }
};

TEST_F(SpriteScreenTest, SpriteShowsItsTextureFlippedTintedAndHalfFaded) {
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, kScene);
    SceneObject& object = engine->CreateObject("Sprite");
    object.GetTransform().SetPosition({0, 0, 3});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.texture = renderer->RegisterTexture(Quadrants());
    sprite.size = {2, 2};

    struct Case {
        const char* what;
        bool flipX, flipY;
        Color topLeft, topRight, bottomLeft, bottomRight;
    };
    // Each case lists the colours expected on the screen, not in the texture. Flipping across
    // swaps the columns, so red, green over yellow, white reads green, red over white, yellow.
    for (const Case& c : {Case{"as painted", false, false, kRed, kGreen, kYellow, kWhite},
                          Case{"flipped across", true, false, kGreen, kRed, kWhite, kYellow},
                          Case{"flipped over", false, true, kYellow, kWhite, kRed, kGreen},
                          Case{"both", true, true, kWhite, kYellow, kGreen, kRed}}) {
        SCOPED_TRACE(c.what);
        sprite.flipX = c.flipX;
        sprite.flipY = c.flipY;
        const auto corners = Corners(camera, Frame());
        ExpectNear(corners[0], c.topLeft);
        ExpectNear(corners[1], c.topRight);
        ExpectNear(corners[2], c.bottomLeft);
        ExpectNear(corners[3], c.bottomRight);
    }

    // The last case left both flips on. With them cleared, corner 3 is the white texel again,
    // which shows a tint unchanged.
    sprite.flipX = sprite.flipY = false;
    sprite.color = {1, 0, 1, 1};
    ExpectNear(Corners(camera, Frame())[3], {1, 0, 1, 1});
    // The tint has to go before the fade, or the magenta would still colour the blend checked
    // below.
    sprite.color = Color::white;
    Functions::SetColorAlpha(sprite, 0.5f);
    Image frame = Frame();
    ExpectNear(Corners(camera, frame)[3], {0.5f, 0.5f, 1.0f, 1.0f},
               4);  // white over blue, half and half
    // Red over blue at half alpha: red 0.5 * 1, blue 0.5 * 1, green 0 in both.
    ExpectNear(Corners(camera, frame)[0], {0.5f, 0.0f, 0.5f, 1.0f}, 4);
    SCOPED_TRACE("nothing past its edge");
    // The sprite ends at x 1, so x 1.5 lies half a unit outside it.
    ExpectNear(At(frame, glm::vec2(camera.WorldToScreenPoint({1.5f, 0, 3}))), kScene);
}

TEST_F(SpriteScreenTest, IconHolesShowTheSceneAndItsBodyShowsTheTint) {
    AddCamera({0, 0, 0}, {0, 0, 1}, kScene);
    content::Icons::Register(*renderer);
    SceneObject& canvasObject = engine->CreateObject("Canvas");
    // At constant pixel size the 200 units of sizeDelta are 200 screen pixels, which the scale of
    // 100 in patch() relies on.
    canvasObject.AddComponent<Canvas>().uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvasObject.AddComponent<RectTransform>().Stretch();
    SceneObject& object = engine->CreateObject("Warning", &canvasObject.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    // Anchors and pivot in the middle put the icon's centre at the window's centre, where patch()
    // measures from.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {200, 200};
    auto& image = object.AddComponent<UiImage>();
    image.sprite = "warning";
    const Color tint{1.0f, 0.8f, 0.1f, 1.0f};
    image.color = tint;
    // This must come before the first Frame(): registering the icons alone does not paint them.
    EXPECT_FALSE(renderer->IsSpriteMade("warning"));
    const Image frame = Frame();
    EXPECT_TRUE(renderer->IsSpriteMade("warning")) << "painted for its first draw";

    // The icon spans -1..1 over its 200 pixels; the mean of a small patch evens out the wear.
    auto patch = [&](glm::vec2 at) {
        // In a 320 by 240 frame, (0.38, -0.45) becomes (160 + 38, 120 - 45) = (198, 75), with y
        // counted upwards as At() expects.
        const glm::vec2 centre = glm::vec2(frame.width, frame.height) * 0.5f + at * 100.0f;
        glm::vec3 sum(0.0f);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const Rgb c = At(frame, centre + glm::vec2(dx, dy));
                sum += glm::vec3(c.r, c.g, c.b);
            }
        }
        return sum / 25.0f;
    };
    for (glm::vec2 body :
         {glm::vec2(-0.38f, -0.45f), glm::vec2(0.38f, -0.45f), glm::vec2(0.0f, 0.55f)}) {
        const glm::vec3 c = patch(body);
        EXPECT_GT(c.r, 150.0f) << "the body takes the tint";
        // The pure tint is about 255, 204, 25, a gap of nearly 180 between green and blue, so 80
        // leaves room for wear.
        EXPECT_GT(c.g, c.b + 80.0f) << "yellow, not the scene's blue";
        EXPECT_GT(c.r, c.g) << "the tint's own balance of red and green";
    }
    for (glm::vec2 hole :
         {glm::vec2(0.0f, 0.15f), glm::vec2(0.0f, -0.40f), glm::vec2(-0.8f, 0.6f)}) {
        const glm::vec3 c = patch(hole);
        EXPECT_GT(c.b, 240.0f) << "the scene shows through the mark and round the sign";
        EXPECT_LT(c.r, 15.0f);
    }
}

}  // namespace
}  // namespace gk::test
