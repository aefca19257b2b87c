// The icon painter: distances of its shapes and their combinations, coverage and tone of what
// it paints, and the night HUD's icons themselves.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "game/content/IconCanvas.h"
#include "game/content/Icons.h"
#include "game/content/LastNightPicture.h"
#include "game/content/NightScene.h"

namespace gk::test {
namespace {

using namespace content;
using namespace content::Shape;

// Each shape is a function from a point to a signed distance: negative inside, zero on the edge,
// positive outside.
TEST(IconCanvasTest, ShapesMeasureInsideEdgeAndOutside) {
    // The same square is listed in both winding orders: the sign must come from being inside, not
    // from the direction of the corners.
    const Sdf square = Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    const Sdf squareOtherWay =
        Polygon({{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}});
    struct Case {
        const char* what;
        Sdf shape;
        glm::vec2 point;
        float distance;
    };
    // The less plain values: the box's corner circle is centred at (0.4, 0.2), so (0.5, 0.3) lies
    // 0.1414 from it, less the radius 0.1. From (-0.5, 0) the nearest part of the arc is its end
    // at (0, 0.5), 0.7071 away, less the half width 0.05. Subtract gives the larger of the first
    // distance and the negated second: in the hole, max(-0.5, 0.2) is 0.2. Outline gives the
    // distance without its sign, less the half width: 0.5 - 0.05 = 0.45 at the centre.
    const Case cases[] = {
        {"circle centre", Circle({0, 0}, 0.5f), {0, 0}, -0.5f},
        {"circle edge", Circle({0, 0}, 0.5f), {0, 0.5f}, 0.0f},
        {"circle outside", Circle({0.2f, 0}, 0.5f), {1.2f, 0}, 0.5f},
        {"box centre", RoundedBox({0, 0}, {0.5f, 0.3f}, 0.1f), {0, 0}, -0.3f},
        {"box side", RoundedBox({0, 0}, {0.5f, 0.3f}, 0.1f), {0.5f, 0}, 0.0f},
        {"box outside", RoundedBox({0, 0}, {0.5f, 0.3f}, 0.1f), {0.7f, 0}, 0.2f},
        {"box rounded corner", RoundedBox({0, 0}, {0.5f, 0.3f}, 0.1f), {0.5f, 0.3f}, 0.0414214f},
        {"segment middle", Segment({-0.5f, 0}, {0.5f, 0}, 0.1f), {0, 0}, -0.1f},
        {"segment edge", Segment({-0.5f, 0}, {0.5f, 0}, 0.1f), {0, 0.1f}, 0.0f},
        {"segment past its end", Segment({-0.5f, 0}, {0.5f, 0}, 0.1f), {0.8f, 0}, 0.2f},
        {"arc on its line", Arc({0, 0}, 0.5f, 0, 90, 0.05f), {0.353553f, 0.353553f}, -0.05f},
        {"arc inside its circle", Arc({0, 0}, 0.5f, 0, 90, 0.05f), {0.1f, 0.1f}, 0.308579f},
        {"arc beyond its ends", Arc({0, 0}, 0.5f, 0, 90, 0.05f), {-0.5f, 0}, 0.657107f},
        {"polygon centre", square, {0, 0}, -0.5f},
        {"polygon edge", square, {0.5f, 0.1f}, 0.0f},
        {"polygon outside", square, {1.0f, 0}, 0.5f},
        {"polygon wound the other way", squareOtherWay, {0, 0}, -0.5f},
        {"subtract: in the hole",
         Subtract(Circle({0, 0}, 0.5f), Circle({0, 0}, 0.2f)),
         {0, 0},
         0.2f},
        {"subtract: in the ring",
         Subtract(Circle({0, 0}, 0.5f), Circle({0, 0}, 0.2f)),
         {0.35f, 0},
         -0.15f},
        {"union: the nearer", Union(Circle({-1, 0}, 0.5f), Circle({1, 0}, 0.5f)), {0.8f, 0}, -0.3f},
        {"intersect: the farther",
         Intersect(Circle({-0.3f, 0}, 0.5f), Circle({0.3f, 0}, 0.5f)),
         {0, 0},
         -0.2f},
        {"outline: on the edge", Outline(Circle({0, 0}, 0.5f), 0.05f), {0.5f, 0}, -0.05f},
        {"outline: the middle is empty", Outline(Circle({0, 0}, 0.5f), 0.05f), {0, 0}, 0.45f},
        {"grow", Grow(Circle({0, 0}, 0.5f), 0.1f), {0.6f, 0}, 0.0f},
        {"place: turned a quarter", Place(Segment({0, 0}, {1, 0}, 0.1f), 90.0f), {0, 0.5f}, -0.1f},
        {"place: moved", Place(Circle({0, 0}, 0.5f), 0.0f, {1, 1}), {1, 1}, -0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.shape(c.point), c.distance, 1e-4f) << c.what;
}

TEST(IconCanvasTest, RoughEdgesWanderButStayNearTheShape) {
    const Sdf smooth = Circle({0, 0}, 0.5f);
    const Sdf rough = Rough(smooth, 0.05f, 5.0f, 3);
    float wander = 0.0f;
    for (int i = 0; i < 64; ++i) {
        // Sixty-four steps of 0.1 radians go once round the circle. The smooth distance is zero at
        // these points, so what rough returns is the displacement alone.
        const glm::vec2 p = glm::vec2(std::cos(i * 0.1f), std::sin(i * 0.1f)) * 0.5f;
        const float d = rough(p);
        EXPECT_LE(std::abs(d), 0.05f + 1e-5f);
        wander = std::max(wander, std::abs(d));
    }
    EXPECT_GT(wander, 0.005f) << "the edge is not a clean circle";
    EXPECT_EQ(rough({0.3f, 0.1f}), Rough(smooth, 0.05f, 5.0f, 3)({0.3f, 0.1f}))
        << "the same seed, the same edge";
}

TEST(IconCanvasTest, EdgeCoverageIsHalfOnTheEdgeOverOnePixel) {
    const float pixel = 0.1f;
    struct Case {
        float distance, coverage;
    };
    // Coverage falls in a straight line across one pixel centred on the edge: 0.5 - distance /
    // pixel, held between 0 and 1. A distance of -0.025 gives 0.5 + 0.25 = 0.75.
    for (const Case& c :
         {Case{-1.0f, 1.0f}, Case{-0.05f, 1.0f}, Case{-0.025f, 0.75f}, Case{0.0f, 0.5f},
          Case{0.025f, 0.25f}, Case{0.05f, 0.0f}, Case{1.0f, 0.0f}}) {
        EXPECT_NEAR(IconCanvas::EdgeCoverage(c.distance, pixel), c.coverage, 1e-6f) << c.distance;
    }
}

TEST(IconCanvasTest, FillCoversInsideHalfCoversTheEdgeAndCutMakesHoles) {
    IconCanvas canvas(64, 64, 1);
    // The canvas spans -1 to 1, so a pixel is 1/32 wide and the centre of column 32 lies half a
    // pixel right of the middle.
    EXPECT_EQ(canvas.PointAt(32, 32), glm::vec2(0.5f / 32.0f, -0.5f / 32.0f))
        << "y up, top row first";
    // This is 16.5/32, about 0.516. Column 52 is then four pixels outside the box, and column 40,
    // at 0.27, is inside it but clear of the hole's radius of 0.2.
    const float edge = canvas.PointAt(48, 32).x;  // a pixel centre exactly on the box's right side
    canvas.Fill(RoundedBox({0, 0}, {edge, 0.5f}, 0.0f), 0.5f);
    canvas.Cut(Circle({0, 0}, 0.2f));
    struct Case {
        const char* what;
        int x, y;
        float coverage;
    };
    for (const Case& c : {Case{"inside", 40, 32, 1.0f}, Case{"on the edge", 48, 32, 0.5f},
                          Case{"outside", 52, 32, 0.0f}, Case{"above", 40, 2, 0.0f},
                          Case{"in the hole", 31, 31, 0.0f}}) {
        EXPECT_NEAR(canvas.Coverage(c.x, c.y), c.coverage, 1e-4f) << c.what;
    }
    // The tone is the fill's, give or take its grain and rim.
    EXPECT_NEAR(canvas.Tone(40, 20), 0.5f, 0.1f);
    // Shading multiplies the tone beneath it, so 0.5 becomes 0.25 and the allowance for grain
    // halves as well.
    canvas.Shade(Circle({0, 0}, 0.9f), 0.5f);
    EXPECT_NEAR(canvas.Tone(40, 20), 0.25f, 0.05f);

    const Image image = canvas.ToImage();
    ASSERT_EQ(image.width, 64);
    EXPECT_EQ(image.Pixel(40, 32)[3], 255);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(image.Pixel(48, 32)[3], 128, 1);
    EXPECT_EQ(image.Pixel(52, 32)[3], 0);
    EXPECT_EQ(image.Pixel(40, 20)[0], image.Pixel(40, 20)[2]) << "grey: the tint gives the colour";
}

TEST(IconCanvasTest, WearTakesSomeCoverageAndRepeatsForItsSeed) {
    auto worn = [](uint32_t seed) {
        IconCanvas canvas(64, 64, seed);
        canvas.Fill(RoundedBox({0, 0}, {0.8f, 0.8f}, 0.1f));
        canvas.Wear(0.8f);
        return canvas.ToImage();
    };
    const Image a = worn(5), b = worn(5), c = worn(6);
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, c.rgba);
    double total = 0.0;
    int holes = 0;
    // The sampled pixel centres reach 0.734 from the middle against the box's 0.8, so its soft
    // edges stay out of the count and any missing coverage was taken by Wear.
    for (int y = 8; y < 56; ++y) {
        for (int x = 8; x < 56; ++x) {
            total += a.Pixel(x, y)[3] / 255.0;
            holes += a.Pixel(x, y)[3] < 128 ? 1 : 0;
        }
    }
    const double mean = total / (48.0 * 48.0);
    EXPECT_LT(mean, 0.99);
    EXPECT_GT(mean, 0.7) << "worn, not eaten";
    EXPECT_GT(holes, 0);
}

// Collects sprite names from UI images and world sprites alike, each name once however many
// objects share it. The renderer must know every one of them, yet have made none after five
// frames.
TEST(IconsTest, EverySpriteTheNightUsesHasAnIconWaitingForItsFirstDraw) {
    Engine engine(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    Renderer renderer(engine);
    content::BuildNightScene(engine);
    std::set<std::string> used;
    for (const auto& object : engine.scene.Objects()) {
        for (UiImage* image : object->GetComponents<UiImage>()) {
            if (!image->sprite.empty()) used.insert(image->sprite);
        }
        for (SpriteRenderer* sprite : object->GetComponents<SpriteRenderer>()) {
            if (!sprite->sprite.empty()) used.insert(sprite->sprite);
        }
    }
    // Without a lower bound, an empty set would let the loops below pass with nothing checked.
    EXPECT_GE(used.size(), 9u);
    // The icons, and the one picture the night's screens show (the fifth night's).
    std::set<std::string> icons(Icons::Names().begin(), Icons::Names().end());
    icons.insert(content::LastNightPicture::kName);
    for (const std::string& name : used) {
        EXPECT_TRUE(icons.contains(name)) << name;
        EXPECT_TRUE(renderer.HasSprite(name)) << name;
    }
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0 / 30.0);
    for (const std::string& name : used)
        EXPECT_FALSE(renderer.IsSpriteMade(name)) << name << ": headless paints nothing";
}

TEST(IconsTest, EachIconIsAWornShapeWithClearSurroundings) {
    for (const std::string& name : Icons::Names()) {
        SCOPED_TRACE(name);
        const Image image = Icons::Paint(name);
        // Stops at an empty picture, since the corner check below reads pixel (0, 0).
        ASSERT_GT(image.width, 0);
        int solid = 0, clear = 0;
        uint8_t darkest = 255, lightest = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.Pixel(x, y);
                if (p[3] == 0) ++clear;
                // Tone is read only where coverage is full, and partly covered pixels count as
                // neither solid nor clear. With no solid pixel, lightest minus darkest stays at
                // -255 and the shading check fails too.
                if (p[3] == 255) {
                    ++solid;
                    darkest = std::min(darkest, p[0]);
                    lightest = std::max(lightest, p[0]);
                }
            }
        }
        const int pixels = image.width * image.height;
        EXPECT_GT(solid, pixels / 10) << "a shape you can see";
        EXPECT_GT(clear, pixels / 10) << "and the scene round it";
        EXPECT_EQ(image.Pixel(0, 0)[3], 0) << "its corner is clear";
        EXPECT_GT(lightest - darkest, 60) << "shaded, not flat";
    }
    // An unknown name gives an empty image.
    EXPECT_EQ(Icons::Paint("nothing").width, 0);
}

}  // namespace
}  // namespace gk::test
