/*
 * Checks which control a touch reaches and which events it then raises. Each test lays out a few
 * controls, sends events through the fixture and reads the results, often from the counts in
 * Clicks. The first tests follow a press through down, move, up and cancel; later ones cover what
 * decides which control is hit, such as draw order, canvases, raycast flags and groups. Counts add
 * up over a test, so a later check includes the earlier taps.
 */
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace gk::test {
namespace {

using UiInputTest = UiTest;

// In the 200 x 100 button at (100, 100) that many tests use, and in the controls they lay over it.
// kOutside is clear of that button, but still on the screen and so under a full-screen panel.
constexpr glm::vec2 kInside{150, 150};
constexpr glm::vec2 kOutside{900, 600};

TEST_F(UiInputTest, TouchPressesOnDownAndClicksOnUpOverTheButton) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);

    Touch(InputEventType::TouchDown, kInside);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.clicks, 0);

    Touch(InputEventType::TouchUp, kInside);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(seen.releases, 1);
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, PressThatEndsOutsideReleasesWithoutClick) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);

    Touch(InputEventType::TouchDown, kInside);
    Touch(InputEventType::TouchMove, kOutside);
    // The up lands on nothing, yet the button that took the down gets its release. The counts are
    // read only after the up, so the test doesn't settle whether the release comes with the move
    // or with the up.
    Touch(InputEventType::TouchUp, kOutside);
    EXPECT_EQ(seen.presses, 1);
    EXPECT_EQ(seen.releases, 1);
    EXPECT_EQ(seen.clicks, 0);

    // Sliding off and back before lifting still clicks.
    Touch(InputEventType::TouchDown, kInside);
    Touch(InputEventType::TouchMove, kOutside);
    Touch(InputEventType::TouchMove, kInside);
    Touch(InputEventType::TouchUp, kInside);
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, CanceledTouchReleasesWithoutClick) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);
    Touch(InputEventType::TouchDown, kInside);
    // Sent at a point where an up would have clicked, so it is the kind of event that holds the
    // click back, not the place.
    Touch(InputEventType::TouchCancel, kInside);
    EXPECT_EQ(seen.releases, 1);
    EXPECT_EQ(seen.clicks, 0);
}

TEST_F(UiInputTest, DownAndUpInOneFrameStillPressThenClick) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);
    // Enqueued directly, because Touch would run a frame between the two.
    engine->input.Enqueue({InputEventType::TouchDown, kInside, 0});
    engine->input.Enqueue({InputEventType::TouchUp, kInside, 0});
    engine->RunFrame();
    EXPECT_EQ(seen.presses, 1);
    // The press takes the first frame and the up waits for the second, so a quick tap is not lost
    // and the two steps stay apart.
    EXPECT_EQ(seen.clicks, 0);
    engine->RunFrame();
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, TouchMissingEveryControlPressesNothing) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);
    Tap(kOutside);
    EXPECT_EQ(seen.presses, 0);
}

TEST_F(UiInputTest, TwoFingersPressTwoButtonsIndependently) {
    Button& left = MakeButton("Left", *canvas, {0, 0}, {100, 100});
    Button& right = MakeButton("Right", *canvas, {1000, 0}, {100, 100});
    Clicks leftSeen(left), rightSeen(right);
    Touch(InputEventType::TouchDown, {50, 50}, 0);
    Touch(InputEventType::TouchDown, {1050, 50}, 1);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_TRUE(right.IsPressed());
    // Each finger holds its own press: lifting finger 1 clicks the right button and leaves the
    // left one held by finger 0.
    Touch(InputEventType::TouchUp, {1050, 50}, 1);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_EQ(rightSeen.clicks, 1);
    Touch(InputEventType::TouchUp, {50, 50}, 0);
    EXPECT_EQ(leftSeen.clicks, 1);
}

TEST_F(UiInputTest, TopMostControlTakesTheTouch) {
    // Siblings: the later one draws on top.
    Button& under = MakeButton("Under", *canvas, {100, 100}, {200, 100});
    // The two overlap from (120, 120) to (300, 200), and kInside is in that part.
    Button& over = MakeButton("Over", *canvas, {120, 120}, {200, 100});
    Clicks underSeen(under), overSeen(over);
    Tap(kInside);
    EXPECT_EQ(overSeen.clicks, 1);
    EXPECT_EQ(underSeen.clicks, 0);
    Tap({110, 110});  // only the lower one is there
    EXPECT_EQ(underSeen.clicks, 1);

    // Moving the lower one after its sibling puts it on top.
    under.GetTransform().SetSiblingIndex(1);
    Tap(kInside);
    EXPECT_EQ(underSeen.clicks, 2);
    EXPECT_EQ(overSeen.clicks, 1);
}

TEST_F(UiInputTest, ChildDrawsAfterItsParentAndTakesTheTouch) {
    Button& parent = MakeButton("Panel", *canvas, {0, 0}, {400, 400});
    // Placed from the parent's bottom left, which is the canvas's own corner here, so it covers
    // 100 to 200 both ways and kInside is in it.
    Button& child = MakeButton("Close", parent, {100, 100}, {100, 100});
    Button& later = MakeButton("Elsewhere", *canvas, {600, 0}, {100, 100});
    Clicks parentSeen(parent), childSeen(child);
    Tap(kInside);
    EXPECT_EQ(childSeen.clicks, 1);
    EXPECT_EQ(parentSeen.clicks, 0);

    // Drawing goes depth first: the parent, its child, then the parent's next sibling. Touches
    // look from the other end, so what is drawn last is hit first. The list holds the images, so
    // they are matched to the buttons by their objects.
    const std::vector<Graphic*> order = GraphicsInDrawOrder(engine->scene);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(&order[0]->GetGameObject(), &parent.GetGameObject());
    EXPECT_EQ(&order[1]->GetGameObject(), &child.GetGameObject());
    EXPECT_EQ(&order[2]->GetGameObject(), &later.GetGameObject());
}

TEST_F(UiInputTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    Canvas& overlay = MakeCanvas("Overlay", 10);
    // Both buttons cover the same area, so the counts show which canvas came out on top.
    Button& front = MakeButton("Front", overlay, {100, 100}, {200, 100});
    Button& back = MakeButton("Back", *canvas, {100, 100}, {200, 100});  // made later, lower order
    Clicks frontSeen(front), backSeen(back);
    Tap(kInside);
    EXPECT_EQ(frontSeen.clicks, 1);
    EXPECT_EQ(backSeen.clicks, 0);

    // Now below the 0 of the fixture's canvas. The change counts from the next tap.
    overlay.sortingOrder = -1;
    Tap(kInside);
    EXPECT_EQ(backSeen.clicks, 1);
}

TEST_F(UiInputTest, GraphicThatIsNoRaycastTargetLetsTheTouchThrough) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    // Made last, so it lies above the button. It has no control of its own, yet it stops the touch
    // for as long as it is a raycast target.
    UiImage& vignette = MakeImage("Vignette", *canvas, {0, 0}, {1280, 720});
    Clicks seen(button);

    Tap(kInside);
    EXPECT_EQ(seen.clicks, 0);  // the full-screen image on top catches it

    vignette.raycastTarget = false;
    Tap(kInside);
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, InactiveOrDisabledControlsTakeNoTouch) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);
    // The two switches are tried one at a time, and neither tap may press. The last tap, with both
    // back on, shows that the zero didn't come from a wrong position.
    button.GetGameObject().SetActive(false);
    Tap(kInside);
    button.GetGameObject().SetActive(true);
    button.interactable = false;
    Tap(kInside);
    EXPECT_EQ(seen.presses, 0);
    button.interactable = true;
    Tap(kInside);
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, NonInteractableGroupTakesNoTouchesAndStillCoversWhatIsBelow) {
    Button& below = MakeButton("Below", *canvas, {100, 100}, {200, 100});
    RectTransform& panel = MakeRect("Panel", *canvas, {0, 0}, {1280, 720});
    CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    RectTransform& inner = MakeRect("Inner", panel, {0, 0}, {1280, 720});
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    Button& menu = MakeButton("Menu", inner, {100, 100}, {200, 100});
    Clicks belowSeen(below), menuSeen(menu);

    group.interactable = false;  // an inner group saying yes does not override it
    EXPECT_TRUE(innerGroup.interactable);
    EXPECT_FALSE(menu.IsInteractable());
    // The menu was made last, so its image ends the draw list. Its entry carries the joint answer
    // of both groups: one no is enough.
    EXPECT_FALSE(BuildDrawList(engine->scene).back().groupsInteractable);
    Tap(kInside);
    EXPECT_EQ(menuSeen.presses, 0);
    // The panels have no graphic, so it is the menu's own image that covers the button below. It
    // can't be pressed, but it still takes the touch.
    EXPECT_EQ(belowSeen.presses, 0);

    group.interactable = true;
    Tap(kInside);
    EXPECT_EQ(menuSeen.clicks, 1);
}

TEST_F(UiInputTest, GroupTurnedOffWhilePressedReleasesWithoutClick) {
    RectTransform& panel = MakeRect("Panel", *canvas, {0, 0}, {1280, 720});
    CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
    Button& button = MakeButton("Menu", panel, {100, 100}, {200, 100});
    Clicks seen(button);
    Touch(InputEventType::TouchDown, kInside);
    // The group is looked at again when the finger lifts. The press began while the group was on,
    // so it still gets its release, but no click.
    group.interactable = false;
    Touch(InputEventType::TouchUp, kInside);
    EXPECT_EQ(seen.releases, 1);
    EXPECT_EQ(seen.clicks, 0);
}

TEST_F(UiInputTest, TransparentGroupStillBlocksUnlessItLetsRaycastsThrough) {
    Button& below = MakeButton("Below", *canvas, {100, 100}, {200, 100});
    RectTransform& fader = MakeRect("Fader", *canvas, {0, 0}, {1280, 720});
    CanvasGroup& group = fader.GetGameObject().AddComponent<CanvasGroup>();
    // MakeRect adds no graphic, and without one the fader would have nothing to stop a touch with.
    fader.GetGameObject().AddComponent<UiImage>();
    Clicks seen(below);

    // Alpha changes what is seen, not what is hit.
    group.alpha = 0.0f;
    Tap(kInside);
    EXPECT_EQ(seen.presses, 0);

    // This takes the group's image out of the search, and the touch goes on to the button below.
    group.blocksRaycasts = false;
    Tap(kInside);
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, ControlsOfATransparentGroupStillWork) {
    RectTransform& panel = MakeRect("Panel", *canvas, {0, 0}, {1280, 720});
    // The same rule from the other side: a control at alpha 0 can still be pressed.
    panel.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    Button& button = MakeButton("Hidden", panel, {100, 100}, {200, 100});
    Clicks seen(button);
    Tap(kInside);
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(UiInputTest, NestedGroupsMultiplyAlpha) {
    RectTransform& outer = MakeRect("Outer", *canvas, {0, 0}, {100, 100});
    outer.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = MakeRect("Inner", outer, {0, 0}, {100, 100});
    CanvasGroup& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.4f;
    UiImage& image = MakeImage("Icon", inner, {0, 0}, {10, 10});
    image.color = {1, 1, 1, 0.5f};

    // The draw list, made in one pass from the top, agrees with the walk up from the image.
    auto listed = [&] {
        for (const DrawEntry& entry : BuildDrawList(engine->scene)) {
            if (entry.graphic == &image) return entry.groupAlpha;
        }
        // No real alpha is negative, so an image missing from the list fails the checks below.
        return -1.0f;
    };
    // The groups give 0.5 * 0.4 = 0.2. The image's own 0.5 is not part of that and comes in only
    // with DrawColor, as 0.2 * 0.5 = 0.1.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(image.GetGameObject()), 0.2f);
    EXPECT_FLOAT_EQ(listed(), 0.2f);
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.1f);

    // Cuts the outer 0.5 off, which leaves the inner 0.4 alone.
    innerGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(image.GetGameObject()), 0.4f);
    EXPECT_FLOAT_EQ(listed(), 0.4f);
    innerGroup.SetEnabled(false);  // a disabled group counts for nothing
    // The disabled group's ignoreParentGroups goes with it, so the outer 0.5 applies again.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(image.GetGameObject()), 0.5f);
    EXPECT_FLOAT_EQ(listed(), 0.5f);
}

TEST_F(UiInputTest, ToggleFlipsOnClickAndAnnouncesEachChange) {
    UiImage& box = MakeImage("Sound", *canvas, {100, 100}, {200, 100});
    Toggle& toggle = box.GetGameObject().AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    // A new toggle is off, so the two taps announce true and then false.
    Tap(kInside);
    Tap(kInside);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle.SetIsOn(false);  // no change, no announcement
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    // Still the two from the taps: SetIsOnWithoutNotify did change the value, but silently.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiInputTest, QueuedClicksAndTouchesShareTheInputStep) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);
    // Names the button itself, so no touch or position is needed. The count is read after a frame,
    // as with touches.
    ui->Queue(button, UiSystem::Action::Click);
    engine->RunFrame();
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_EQ(ui->ButtonAt(kInside), &button);
    EXPECT_EQ(ui->ButtonAt(kOutside), nullptr);
}

// TEST_F makes its fixture without arguments, so another device needs a class of its own. The
// screen is the same as in UiTest.
class DesktopUiTest : public UiTest {
protected:
    DesktopUiTest() : UiTest({1280, 720}, DeviceType::Desktop) {}
};

TEST_F(DesktopUiTest, MouseClicksOnADesktop) {
    Button& button = MakeButton("Play", *canvas, {100, 100}, {200, 100});
    Clicks seen(button);
    Touch(InputEventType::MouseDown, kInside);
    EXPECT_TRUE(button.IsPressed());
    Touch(InputEventType::MouseUp, kInside);
    EXPECT_EQ(seen.clicks, 1);

    Touch(InputEventType::MouseDown, kInside);
    Touch(InputEventType::MouseMove, kOutside);
    Touch(InputEventType::MouseUp, kOutside);
    // The counts go on from the click above: both presses were released, but only the first one
    // clicked.
    EXPECT_EQ(seen.releases, 2);
    EXPECT_EQ(seen.clicks, 1);
}

}  // namespace
}  // namespace gk::test
