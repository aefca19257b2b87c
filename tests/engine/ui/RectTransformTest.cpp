/*
 * Checks where rectangles land on the screen, from anchors, pivot, offsets, parents, local scale
 * and the canvas's scale factor. The fixture supplies a 1280 x 720 canvas with a factor of 1, so
 * canvas units equal pixels until a test changes the screen or the scaling mode. Tests set fields
 * on a RectTransform and then compare ScreenRect, which has its origin at the lower left and y
 * pointing up. Rects are read straight after a change, with no frame in between, so a cached
 * result would show as a failure.
 */
#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace gk::test {
namespace {

// The tolerance of a thousandth of a pixel absorbs float rounding, for instance from the factor
// sqrt(1.5).
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Anchors and pivot are fractions of the parent and of the rect itself; position and size are in
// canvas units, and the expected rect is in pixels.
struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

using RectTransformTest = UiTest;

// Size is the anchor span times the parent's size plus sizeDelta, and anchoredPosition moves the
// pivot away from its place between the anchors. For the top bar, the width is 1280 - 40 = 1240
// and the height 0 + 80; its pivot sits at (640, 720), so the corner is (640 - 620, 720 - 80) =
// (20, 640).
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectInsideTheCanvas) {
    const PlacementCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {10, 20, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {"centre pivot moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {200, 100},
         {590, 285, 200, 100}},
        {"stretch both axes",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700}},
        {"top bar stretched across",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {-40, 80},
         {20, 640, 1240, 80}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 640, 720}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = MakeRect(c.name, *canvas, {}, {});
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        ExpectRect(rect.ScreenRect(), c.expected);
    }
}

// With anchors at the canvas corners, the offsets are the distances of the rect's corners from
// them. sizeDelta is the upper offset minus the lower one: (-30 - 10, -40 - 20) = (-40, -60).
TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform& rect = MakeRect("Panel", *canvas, {}, {});
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 0.5f};
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    ExpectRect(rect.ScreenRect(), {10, 20, 1240, 660});
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(-30, -40));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(-40, -60));

    // The upper right corner stays at (1250, 680) while the lower left moves to the origin, so the
    // size grows.
    rect.SetOffsetMin({0, 0});
    ExpectRect(rect.ScreenRect(), {0, 0, 1250, 680});
    // LocalRect is measured from the pivot, here the centre, hence minus half of 1250 x 680.
    ExpectRect(rect.LocalRect(), {-625, -340, 1250, 680});
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentRect) {
    RectTransform& panel = MakeRect("Panel", *canvas, {100, 50}, {400, 300});
    RectTransform& inset = MakeRect("Inset", panel, {}, {});
    inset.anchorMin = {0, 0};
    inset.anchorMax = {1, 1};
    inset.SetOffsetMin({10, 10});
    inset.SetOffsetMax({-10, -10});
    RectTransform& badge = MakeRect("Badge", inset, {}, {20, 20});
    // Centred in the inset: its middle is (110 + 190, 60 + 140) = (300, 200), less half the
    // badge's 20 x 20.
    badge.anchorMin = badge.anchorMax = badge.pivot = {0.5f, 0.5f};

    ExpectRect(inset.ScreenRect(), {110, 60, 380, 280});
    ExpectRect(badge.ScreenRect(), {290, 190, 20, 20});

    panel.anchoredPosition = {0, 0};  // moving the parent carries the whole subtree
    ExpectRect(badge.ScreenRect(), {190, 140, 20, 20});
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    RectTransform& panel = MakeRect("Panel", *canvas, {100, 100}, {200, 100});
    panel.pivot = {0.5f, 0.5f};
    // The position places the pivot, so with the pivot now in the middle it must change too for
    // the unscaled rect to stay at (100, 100).
    panel.anchoredPosition = {200, 150};  // pivot at (200, 150)
    panel.GetTransform().SetLocalScale({2, 2, 1});
    RectTransform& child = MakeRect("Child", panel, {10, 10}, {20, 20});

    ExpectRect(panel.ScreenRect(), {0, 50, 400, 200});
    // The child's offset doubles along with its size: (0 + 2 * 10, 50 + 2 * 10) = (20, 70).
    ExpectRect(child.ScreenRect(), {20, 70, 40, 40});
}

struct ScalingCase {
    glm::ivec2 screen;
    float match;
    float factor;
};

// The factor blends the width and height ratios to 1280 x 720 by their logarithms, with match 0
// taking the width and 1 the height. At 1920 x 720 the ratios are 1.5 and 1, so halfway gives
// sqrt(1.5), about 1.225, where a plain average would give 1.25.
TEST_F(RectTransformTest, CanvasScalesFromItsReferenceResolution) {
    const ScalingCase cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.5f, 2.0f},
        {{640, 360}, 0.0f, 0.5f},
        {{1920, 720}, 0.0f, 1.5f},             // wider screen, following the width
        {{1920, 720}, 1.0f, 1.0f},             // the same screen, following the height
        {{1920, 720}, 0.5f, std::sqrt(1.5f)},  // halfway in log space
    };
    RectTransform& button = MakeRect("Button", *canvas, {10, 10}, {200, 100});
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        platform->SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4f);
        const float k = c.factor;
        ExpectRect(button.ScreenRect(), {10 * k, 10 * k, 200 * k, 100 * k});
        // The canvas's own rect still covers the screen exactly, whatever the factor.
        ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(),
                   {0, 0, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)});
    }
}

TEST_F(RectTransformTest, StretchedElementsFillTheScreenAtAnyResolution) {
    RectTransform& backdrop = MakeRect("Backdrop", *canvas, {}, {});
    backdrop.Stretch();
    for (const glm::ivec2 screen :
         {glm::ivec2(1280, 720), glm::ivec2(2560, 1440), glm::ivec2(1080, 2340)}) {
        // The size asked for may differ from the one in use, so the expected size is read back
        // from the platform.
        platform->SetScreenSize(screen);
        // A portrait screen is its 4:3 band (the game is landscape): the band is filled.
        const glm::ivec2 game = platform->ScreenSize();
        ExpectRect(backdrop.ScreenRect(),
                   {0, 0, static_cast<float>(game.x), static_cast<float>(game.y)});
    }
}

// At this screen size, scaling by reference resolution would give 2, so a result of 3 shows that
// the set factor alone counts.
TEST_F(RectTransformTest, ConstantPixelSizeUsesTheSetFactor) {
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 3.0f;
    platform->SetScreenSize({2560, 1440});
    RectTransform& icon = MakeRect("Icon", *canvas, {1, 2}, {10, 10});
    ExpectRect(icon.ScreenRect(), {3, 6, 30, 30});
}

TEST_F(RectTransformTest, SafeAreaIsTheWholeScreenOnAHeadlessDevice) {
    platform->SetScreenSize({2340, 1080});
    // The area is in screen pixels, not canvas units, as the canvas is scaled at this size.
    ExpectRect(canvas->SafeArea(), {0, 0, 2340, 1080});
}

// A canvas below another keeps the rect its parent gives it instead of taking the screen's size,
// and reports the outer canvas as its root.
TEST_F(RectTransformTest, NestedCanvasFollowsItsParentAndDrawsWithTheRoot) {
    RectTransform& panel = MakeRect("Panel", *canvas, {100, 100}, {200, 200});
    Canvas& inner = panel.GetGameObject().AddComponent<Canvas>();
    EXPECT_FALSE(inner.IsRootCanvas());
    EXPECT_EQ(&inner.RootCanvas(), canvas);
    ExpectRect(panel.ScreenRect(), {100, 100, 200, 200});
}

}  // namespace
}  // namespace gk::test
