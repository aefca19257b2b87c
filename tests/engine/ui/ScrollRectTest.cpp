// Scroll views: the normalised position against where the content sits, drags that scroll
// past the threshold and win over the button they began on, and touches only inside the view.

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace gk::test {
namespace {

// A 200 x 100 view at (100, 100) on the screen over a 600 x 400 content laid from its lower
// left corner: 400 x 300 of it hidden. The canvas scales by 1.
class ScrollRectTest : public UiTest {
protected:
    explicit ScrollRectTest(DeviceType device = DeviceType::Phone) : UiTest({1280, 720}, device) {
        view = &MakeRect("View", *canvas, {100, 100}, {200, 100});
        scroll = &view->GetGameObject().AddComponent<ScrollRect>();
        content = &MakeRect("Content", *view, {0, 0}, {600, 400});
        scroll->content = content;
    }

    void Drag(glm::vec2 from, glm::vec2 to, int finger = 0) {
        Touch(InputEventType::TouchDown, from, finger);
        Touch(InputEventType::TouchMove, to, finger);
        Touch(InputEventType::TouchUp, to, finger);
    }

    RectTransform* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

void ExpectVecNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(ScrollRectTest, NormalisedPositionMovesTheContentOverWhatIsHidden) {
    struct Case {
        glm::vec2 position;
        glm::vec2 anchored;  // 0 shows the left or bottom edge, 1 the right or top one
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},       {{1.0f, 1.0f}, {-400.0f, -300.0f}},
        {{0.5f, 0.25f}, {-200.0f, -75.0f}}, {{0.25f, 1.0f}, {-100.0f, -300.0f}},
        {{0.125f, 0.0f}, {-50.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        scroll->SetNormalizedPosition(c.position);
        ExpectVecNear(content->anchoredPosition, c.anchored);
        ExpectVecNear(scroll->NormalizedPosition(), c.position);
    }
    // Read from wherever the content was put, also with its pivot elsewhere.
    content->pivot = {1.0f, 1.0f};
    content->anchoredPosition = {600.0f - 100.0f, 400.0f - 150.0f};
    ExpectVecNear(scroll->NormalizedPosition(), {0.25f, 0.5f});
}

TEST_F(ScrollRectTest, ScaledContentAndCanvasScrollInScreenPixels) {
    // Content drawn at half size: 300 x 200 pixels, 100 x 100 of them hidden.
    content->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    scroll->SetNormalizedPosition({1.0f, 1.0f});
    ExpectVecNear(content->anchoredPosition, {-100.0f, -100.0f});
    content->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});

    // A canvas at twice the size: the view spans (200..600, 200..400) on the screen, and a
    // finger moving 40 pixels moves the content 40 pixels, 20 canvas units.
    canvas->referenceResolution = {640.0f, 360.0f};
    content->anchoredPosition = {0.0f, 0.0f};
    view->GetGameObject().AddComponent<UiImage>();
    Drag({300, 300}, {260, 300});
    ExpectVecNear(content->anchoredPosition, {-20.0f, 0.0f});
    ExpectVecNear(scroll->NormalizedPosition(), {0.05f, 0.0f});
}

TEST_F(ScrollRectTest, PositionIsClampedAndValuesThatAreNoNumbersAreIgnored) {
    scroll->SetNormalizedPosition({-1.0f, 2.0f});
    ExpectVecNear(content->anchoredPosition, {0.0f, -300.0f});
    scroll->SetNormalizedPosition({1.5f, -0.5f});
    ExpectVecNear(content->anchoredPosition, {-400.0f, 0.0f});

    content->anchoredPosition = {50.0f, -900.0f};  // pushed beyond both ends by hand
    ExpectVecNear(scroll->NormalizedPosition(), {0.0f, 1.0f});

    content->anchoredPosition = {-200.0f, -150.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    scroll->SetNormalizedPosition({nan, 0.0f});
    ExpectVecNear(content->anchoredPosition, {-200.0f, 0.0f});
    scroll->SetNormalizedPosition({inf, -inf});
    ExpectVecNear(content->anchoredPosition, {-200.0f, 0.0f});
}

TEST_F(ScrollRectTest, AxisSwitchedOffOrContentThatFitsStaysWhereItIs) {
    scroll->horizontal = false;
    scroll->SetNormalizedPosition({1.0f, 1.0f});
    ExpectVecNear(content->anchoredPosition, {0.0f, -300.0f});
    scroll->horizontal = true;

    // As narrow as the view, then narrower: that axis reads 0 and does not move.
    for (const float width : {200.0f, 150.0f}) {
        content->sizeDelta.x = width;
        content->anchoredPosition = {10.0f, 0.0f};
        EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 0.0f);
        scroll->SetNormalizedPosition({1.0f, 0.5f});
        ExpectVecNear(content->anchoredPosition, {10.0f, -150.0f});
    }
}

TEST_F(ScrollRectTest, ValueChangesAreHeardWhenTheContentMoves) {
    std::vector<glm::vec2> heard;
    scroll->onValueChanged.AddListener([&](glm::vec2 position) { heard.push_back(position); });
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    scroll->SetNormalizedPosition({0.5f, 0.5f});  // no move, nothing to hear
    scroll->SetNormalizedPosition({2.0f, 0.5f});
    ASSERT_EQ(heard.size(), 2u);
    ExpectVecNear(heard[0], {0.5f, 0.5f});
    ExpectVecNear(heard[1], {1.0f, 0.5f});
}

TEST_F(ScrollRectTest, DragPastTheThresholdScrollsAndAShorterOneDoesNot) {
    view->GetGameObject().AddComponent<UiImage>();  // the view catches touches between items
    scroll->SetNormalizedPosition({0.5f, 0.5f});    // content at (-200, -150)

    Drag({200, 150}, {210, 150});  // 10 px is not past it
    ExpectVecNear(content->anchoredPosition, {-200.0f, -150.0f});

    // The content stays under the finger, from where it went down.
    Touch(InputEventType::TouchDown, {200, 150});
    Touch(InputEventType::TouchMove, {160, 170});
    ExpectVecNear(content->anchoredPosition, {-240.0f, -130.0f});
    EXPECT_TRUE(scroll->IsDragging());
    Touch(InputEventType::TouchMove, {140, 170});
    Touch(InputEventType::TouchUp, {130, 160});
    ExpectVecNear(content->anchoredPosition, {-270.0f, -140.0f});
    EXPECT_FALSE(scroll->IsDragging());

    // Held at the ends of the content.
    Drag({200, 150}, {900, 600});
    ExpectVecNear(scroll->NormalizedPosition(), {0.0f, 0.0f});
    Drag({200, 150}, {-900, -900});
    ExpectVecNear(scroll->NormalizedPosition(), {1.0f, 1.0f});
}

TEST_F(ScrollRectTest, ButtonUnderADragIsReleasedWithoutAClick) {
    Button& item = MakeButton("Item", *content, {50, 50}, {100, 40});  // (150, 150) on the screen
    Clicks seen(item);

    Drag({160, 160}, {168, 154});  // under the threshold: a tap
    EXPECT_EQ(seen.clicks, 1);

    Touch(InputEventType::TouchDown, {160, 160});
    EXPECT_TRUE(item.IsPressed());
    Touch(InputEventType::TouchMove, {140, 160});
    EXPECT_FALSE(item.IsPressed()) << "the drag wins as soon as it begins";
    EXPECT_EQ(seen.releases, 2);
    Touch(InputEventType::TouchMove, {160, 160});  // back over the button
    Touch(InputEventType::TouchUp, {160, 160});
    EXPECT_EQ(seen.presses, 2);
    EXPECT_EQ(seen.clicks, 1);
    ExpectVecNear(content->anchoredPosition, {0.0f, 0.0f});  // it followed the finger back

    // A drag switched off on both axes still wins over the click.
    scroll->horizontal = scroll->vertical = false;
    Drag({160, 160}, {200, 160});
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(ScrollRectTest, ContentTakesNoTouchesOutsideTheView) {
    Button& behind = MakeButton("Behind", *canvas, {300, 100}, {200, 100});
    behind.GetTransform().SetSiblingIndex(0);  // drawn before the view
    // From (250, 150) to (450, 190) on the screen: its right part lies outside the view.
    Button& item = MakeButton("Item", *content, {150, 50}, {200, 40});
    Clicks behindSeen(behind), itemSeen(item);

    Tap({350, 160});
    EXPECT_EQ(itemSeen.presses, 0);
    EXPECT_EQ(behindSeen.clicks, 1) << "the touch reaches what is behind the view";
    EXPECT_FALSE(item.GetComponent<UiImage>()->Raycast({350, 160}));
    Tap({280, 160});
    EXPECT_EQ(itemSeen.clicks, 1);
    EXPECT_TRUE(item.GetComponent<UiImage>()->Raycast({280, 160}));

    // A disabled view clips nothing.
    scroll->SetEnabled(false);
    Tap({350, 160});
    EXPECT_EQ(itemSeen.clicks, 2);
}

TEST_F(ScrollRectTest, NestedViewsTakeTouchesOnlyWhereBothAre) {
    // A second view inside the content, reaching out of the first one on the right.
    RectTransform& inner =
        MakeRect("Inner", *content, {150, 0}, {200, 100});  // (250..450, 100..200)
    inner.GetGameObject().AddComponent<ScrollRect>();
    Button& item = MakeButton("Item", inner, {0, 0}, {200, 100});
    Clicks seen(item);
    Tap({350, 150});  // inside the inner view, outside the outer one
    Tap({275, 150});
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.clicks, 1);
}

class DesktopScrollRectTest : public ScrollRectTest {
protected:
    DesktopScrollRectTest() : ScrollRectTest(DeviceType::Desktop) {}
};

TEST_F(DesktopScrollRectTest, MouseDragsWhileItsButtonIsHeld) {
    Button& item = MakeButton("Item", *content, {50, 50}, {100, 40});
    Clicks seen(item);
    Touch(InputEventType::MouseDown, {160, 160});
    Touch(InputEventType::MouseMove, {130, 140});
    ExpectVecNear(content->anchoredPosition, {-30.0f, -20.0f});
    Touch(InputEventType::MouseUp, {120, 140});
    ExpectVecNear(content->anchoredPosition, {-40.0f, -20.0f});
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.clicks, 0);

    // A move with the button up drags nothing.
    Touch(InputEventType::MouseMove, {300, 300});
    ExpectVecNear(content->anchoredPosition, {-40.0f, -20.0f});
}

}  // namespace
}  // namespace gk::test
