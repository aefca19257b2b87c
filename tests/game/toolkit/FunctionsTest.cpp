// The shared toolkit: numbers, text formats, hashing, the scene tree, UI setters, the share
// link and saved textures.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/toolkit/Functions.h"
#include "game/toolkit/StoppableRoutine.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(FunctionsTest, FastSinesMatchTheirKeyPointsAndStayCloseToTheTrueSine) {
    EXPECT_NEAR(Functions::SinHighP(kPi / 2), 1.0f, 1e-6f);
    // SinLowP does not take radians as SinHighP does: 0.25 already gives the peak of 1, while the
    // sine of 0.25 radians is about 0.247.
    EXPECT_FLOAT_EQ(Functions::SinLowP(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(Functions::SinLowP(0.0f), 0.0f);
    float worst = 0.0f;
    // Two full turns in steps of 0.01, negative angles included, so the bound holds for the worst
    // point of the curve and not just at its peak.
    for (float x = -2.0f * kPi; x <= 2.0f * kPi; x += 0.01f) {
        worst = std::max(worst, std::abs(Functions::SinHighP(x) - std::sin(x)));
    }
    EXPECT_LT(worst, 0.0011f);
}

TEST(FunctionsTest, AngleArithmetic) {
    struct Case {
        float angle;
        float wrapped;
        float unwrapped;
    };
    // WrapAngle takes the remainder by 360 and subtracts 360 if that is above 180: 190 becomes
    // -170, while 540 leaves 180 and stays. Negative remainders are not lifted, so -270 stays.
    // UnwrapAngle returns positive angles as they are, even 540, and turns a negative one into 360
    // less the remainder of its size: -90 gives 270, and -720 gives 360, not 0.
    for (const Case& c : std::vector<Case>{{190.0f, -170.0f, 190.0f},
                                           {-270.0f, -270.0f, 90.0f},
                                           {-90.0f, -90.0f, 270.0f},
                                           {540.0f, 180.0f, 540.0f},
                                           {-720.0f, -0.0f, 360.0f},
                                           {45.0f, 45.0f, 45.0f}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(Functions::WrapAngle(c.angle), c.wrapped);
        EXPECT_FLOAT_EQ(Functions::UnwrapAngle(c.angle), c.unwrapped);
    }
}

TEST(FunctionsTest, RangesAndLerps) {
    // The factor may pass 1: 2 + (4 - 2) x 1.5 = 5.
    EXPECT_FLOAT_EQ(Functions::UnclampedLerp(2.0f, 4.0f, 1.5f), 5.0f);
    // The last argument says whether the ends count as between.
    EXPECT_TRUE(Functions::Between(3, 3, 5, true));
    EXPECT_FALSE(Functions::Between(3, 3, 5, false));
    EXPECT_TRUE(Functions::Between(4, 3, 5, false));
    // The distance has to be strictly below the range, and 0 < 0 is false, so equal values need a
    // rule of their own.
    EXPECT_TRUE(Functions::IsInRange(5.0f, 5, 0.0f));  // equal, with no range at all
    EXPECT_TRUE(Functions::IsInRange(5.4f, 5.0f, 0.5f));
    EXPECT_FALSE(Functions::IsInRange(5.5f, 5.0f, 0.5f));  // the ends are outside
    EXPECT_FLOAT_EQ(Functions::FindBiggest({-1.0f, 7.0f, 3.0f}), 7.0f);
}

TEST(FunctionsTest, TimeTexts) {
    struct Case {
        int i;
        bool isInSeconds, longFormat, long24hStyle;
        std::string expected;
    };
    // 3725 s are 1 h 2 min 5 s; the short and long forms drop the seconds once there are minutes,
    // as 125 s shows with "2min". With `isInSeconds` false the number counts minutes, so 90 is an
    // hour and a half. 90000 s are 25 h, which the clock form shows as 01.
    for (const Case& c : std::vector<Case>{
             {3725, true, false, false, "1H 2M"},
             {45, true, true, false, "45sec"},
             {90, false, true, false, "1H 30min"},
             {3725, true, false, true, "01:02:05"},
             {90000, true, false, true, "01:00:00"},  // whole days dropped
             {125, true, true, false, "2min"},
             {59, false, false, false, "59M"},
         }) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(Functions::FormatToTime(c.i, c.isInSeconds, c.longFormat, c.long24hStyle),
                  c.expected);
    }
    // Unlike FormatToTime this keeps seconds next to minutes, but drops them once there are hours.
    EXPECT_EQ(Functions::GetTimeFormat(std::chrono::seconds(75)), "1M 15S");
    EXPECT_EQ(Functions::GetTimeFormat(std::chrono::seconds(3725)), "1H 2M");
    EXPECT_EQ(Functions::ToStringFormatHMS(std::chrono::seconds(40)), "40S");
    // The flag pads to two digits, so 12 is the same either way.
    EXPECT_EQ(Functions::FormatTo24HStyleTime(7, true), "07");
    EXPECT_EQ(Functions::FormatTo24HStyleTime(12, true), "12");
    EXPECT_EQ(Functions::FormatTo24HStyleTime(7, false), "7");
}

TEST(FunctionsTest, NumberColourAndSizeTexts) {
    EXPECT_EQ(Functions::FormatToCurrency(1234567), "1 234 567");
    EXPECT_EQ(Functions::FormatToCurrency(999), "999");
    EXPECT_EQ(Functions::FormatToCurrency(-1000), "-1 000");
    // 1499.5 becomes 1500 by rounding half up and by rounding half to even alike, so this case
    // does not settle which of the two applies.
    EXPECT_EQ(Functions::FormatToCurrency(1499.5f), "1 500");
    EXPECT_EQ(Functions::FormatWithSize("Night 3", 40), "<size=40>Night 3</size>");
    EXPECT_EQ(Functions::ColorToHexString(Color::red), "#FF0000");
    // 0.5 x 255 = 127.5 is cut to 127, which is 7F; 2 is clamped to FF and -1 to 00. The alpha
    // does not appear in the text.
    EXPECT_EQ(Functions::ColorToHexString(Color{0.5f, 2.0f, -1.0f, 0.0f}),
              "#7FFF00");  // cut, clamped
    // A channel that is not a number comes out as 00.
    EXPECT_EQ(Functions::ColorToHexString(Color{std::nanf(""), 1.0f, 0.0f, 1.0f}), "#00FF00");
}

TEST(FunctionsTest, HashesAndEncodings) {
    // 0x00 and 0x0f check that each byte gives two digits; without the leading zeros the text
    // would be shorter.
    const uint8_t bytes[] = {0x00, 0x0f, 0xab};
    EXPECT_EQ(Functions::HexStringFromBytes(bytes), "000fab");
    EXPECT_EQ(Functions::SHA1HashStringForUTF8String("abc"),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Functions::SHA1HashStringForUTF8String(""),
              "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // Nine bytes fill three groups of three and need no padding. The two bytes of "ab" leave the
    // last group one short, hence one "=".
    EXPECT_EQ(Functions::Base64Encode("Gloamkeep"), "R2xvYW1rZWVw");
    EXPECT_EQ(Functions::Base64Encode("ab"), "YWI=");
    EXPECT_EQ(Functions::Base64Encode(""), "");
}

TEST(FunctionsTest, DatesReadInTheirLocaleComeBackAsShortDatesAndOtherTextsUnchanged) {
    // Two input forms, year first and month first, lead to the same month, day and two-digit year.
    EXPECT_EQ(Functions::ConvertDateTimeToDate("2026-12-23 05:48:00"), "12/23/26");
    EXPECT_EQ(Functions::ConvertDateTimeToDate("12/23/26 05:48:00"), "12/23/26");
    EXPECT_EQ(Functions::ConvertDateTimeToDate("not a date"), "not a date");
    // The whole text has to be a date. One followed by other words comes back unchanged, like a
    // text without a date.
    EXPECT_EQ(Functions::ConvertDateTimeToDate("2026-12-23 05:48:00 and more"),
              "2026-12-23 05:48:00 and more");
}

TEST(FunctionsTest, ArrayHelpers) {
    const std::vector<int> empty;
    const std::vector<int> three{1, 2, 3};
    EXPECT_FALSE(Functions::IsIndexValid(empty, 0));
    EXPECT_TRUE(Functions::IsIndexValid(three, 2));
    EXPECT_FALSE(Functions::IsIndexValid(three, -1));
    // The cast gives the element type, which cannot be deduced from a bare nullptr. A null array
    // has no valid index, and RemoveAt returns no value for it.
    EXPECT_FALSE(Functions::IsIndexValid(static_cast<const std::vector<int>*>(nullptr), 0));
    EXPECT_TRUE(Functions::IsIndexValid(&three, 0));
    EXPECT_FALSE(Functions::IsIndexValid(&three, 3));
    const std::vector<int> one{7};
    // Removing the last remaining element gives no value, not an empty array, so callers have to
    // handle that result.
    EXPECT_FALSE(Functions::RemoveAt(&one, 0).has_value());
    EXPECT_FALSE(Functions::RemoveAt(static_cast<const std::vector<int>*>(nullptr), 0).has_value());
    // The result is a new array; `three` is const and keeps its elements.
    EXPECT_EQ(Functions::RemoveAt(&three, 1), (std::vector<int>{1, 3}));
    std::vector<int> items{1, 2};
    // The function gets each element by reference, so its changes stay in `items`.
    Functions::DoForEach(items, [](int& item) { item *= 10; });
    EXPECT_EQ(items, (std::vector<int>{10, 20}));
}

class FunctionsSceneTest : public EngineTest {
protected:
    // Without a parent the object is created at the top of the scene.
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        return engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
};

TEST_F(FunctionsSceneTest, FindDeepChildTakesADirectNameOrPathFirstThenSearchesDepthFirst) {
    SceneObject& root = Make("root");
    SceneObject& a = Make("a", &root);
    SceneObject& deepTarget = Make("target", &Make("a1", &a));
    SceneObject& b = Make("b", &root);
    SceneObject& shallowTarget = Make("target", &b);
    // Searching depth first goes through the whole of `a` before `b`, so the target three levels
    // down wins over the one two levels down.
    EXPECT_EQ(Functions::FindDeepChild(root.GetTransform(), "target"), &deepTarget.GetTransform());
    EXPECT_EQ(Functions::FindDeepChild(root.GetTransform(), "b/target"),
              &shallowTarget.GetTransform());
    // Created last, yet found first: a direct child is taken before the search goes deeper.
    Make("target", &root);
    EXPECT_EQ(Functions::FindDeepChild(root.GetTransform(), "target")->GetParent(),
              &root.GetTransform());
    EXPECT_EQ(Functions::FindDeepChild(root.GetTransform(), "missing"), nullptr);
}

TEST_F(FunctionsSceneTest, RemoveAllChildrenKeepsTheEarlierOnesAndLayersReachEveryDescendant) {
    SceneObject& root = Make("root");
    std::vector<Handle<SceneObject>> children;
    // Handles tell later whether an object still exists, which a plain reference to a removed one
    // could not.
    for (int i = 0; i < 4; ++i) children.emplace_back(Make("child" + std::to_string(i), &root));
    SceneObject& grandchild = Make("grandchild", children[1].Get());
    Functions::SetLayerRecursive(root, 5);
    EXPECT_EQ(root.layer, 5);
    EXPECT_EQ(grandchild.layer, 5);
    // 2 is the number of children to keep from the front: child0 and child1 stay, child2 and
    // child3 go. The outcome is checked after a frame.
    Functions::RemoveAllChildren(root.GetTransform(), 2);
    Frames(1);
    EXPECT_TRUE(children[0] && children[1]);
    EXPECT_FALSE(children[2] || children[3]);
}

TEST_F(FunctionsSceneTest, ColourSettersKeepTheOtherChannels) {
    SceneObject& object = Make("label");
    auto& text = object.AddComponent<Text>();
    auto& image = object.AddComponent<UiImage>();
    text.color = Color{0.1f, 0.2f, 0.3f, 0.4f};
    Functions::SetColorRGB(text, 1.0f, 0.5f, 0.0f);
    // The alpha of 0.4 survives a change of the other three channels; SetColorAlpha below does the
    // reverse and leaves the image white.
    EXPECT_EQ(text.color, (Color{1.0f, 0.5f, 0.0f, 0.4f}));
    Functions::SetColorAlpha(image, 0.25f);
    EXPECT_EQ(image.color, (Color{1.0f, 1.0f, 1.0f, 0.25f}));
    auto& renderer = object.AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("glow");
    shared->SetColor("_Color", Color{0.2f, 0.3f, 0.4f, 1.0f});
    renderer.SetSharedMaterial(shared);
    Functions::SetColorAlpha(renderer, 0.5f);
    EXPECT_EQ(renderer.GetMaterial().GetColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 0.5f}));
    // The fade goes to the renderer's own copy of the material. Written to the shared one, it
    // would fade every other renderer that uses it.
    EXPECT_EQ(shared->GetColor("_Color").a, 1.0f);
}

TEST_F(FunctionsSceneTest, RendererAlphaSetsOnlyTheOwnColoursAlpha) {
    struct Case {
        const char* what;
        MaterialRenderer& renderer;
    };
    SceneObject& object = Make("faded");
    // The three renderer kinds go through the same calls by their common base, so the rules below
    // hold for each.
    const Case cases[] = {{"mesh", object.AddComponent<MeshRenderer>()},
                          {"sprite", object.AddComponent<SpriteRenderer>()},
                          {"particles", object.AddComponent<ParticleSystem>()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shared = std::make_shared<Material>("glow", RenderQueue::Transparent);
        shared->SetColor("_Color", Color{0.2f, 0.3f, 0.4f, 1.0f});
        // A second colour with a similar name, there to show that the alpha goes to "_Color"
        // alone.
        shared->SetColor("_MainColor", Color{0.9f, 0.8f, 0.7f, 1.0f});
        c.renderer.SetSharedMaterial(shared);
        Functions::SetColorAlpha(c.renderer, 0.5f);
        // Kept to compare the address after the second fade: a new copy for each call would give a
        // different pointer.
        const Material* drawn = c.renderer.DrawnMaterial();
        EXPECT_NE(drawn, shared.get());
        EXPECT_EQ(drawn->GetColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 0.5f}));
        EXPECT_EQ(drawn->GetColor("_MainColor").a, 1.0f);
        EXPECT_EQ(shared->GetColor("_Color").a, 1.0f) << "the shared material is left alone";
        Functions::SetColorAlpha(c.renderer, 0.0f);
        EXPECT_EQ(c.renderer.DrawnMaterial(), drawn) << "one instance, made once";
        EXPECT_EQ(drawn->GetColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 0.0f}));
    }
    // A material without "_Color" is white until faded.
    ParticleSystem& fresh = Make("sparks").AddComponent<ParticleSystem>();
    Functions::SetColorAlpha(fresh, 0.25f);
    EXPECT_EQ(fresh.DrawnMaterial()->GetColor("_Color"), (Color{1, 1, 1, 0.25f}));
    EXPECT_TRUE(fresh.DrawnMaterial()->additive) << "still a particle material";
}

TEST_F(FunctionsSceneTest, EmissionAndRectSetters) {
    SceneObject& object = Make("fx");
    auto& particles = object.AddComponent<ParticleSystem>();
    Functions::EnableEmission(particles, false);
    EXPECT_FALSE(particles.emissionEnabled);
    Functions::SetEmision(particles, true);
    EXPECT_TRUE(particles.emissionEnabled);
    auto& rect = object.AddComponent<RectTransform>();
    // Anchored to opposite corners of the parent, the offsets are the distances from its edges,
    // which is what SetRect fills in.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // The order is left, top, right, bottom. Left and bottom go into OffsetMin as they are; right
    // and top go into OffsetMax negated, as that corner moves inwards by going down and left.
    Functions::SetRect(rect, 10, 20, 30, 40);
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(10, 40));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(-30, -20));
}

TEST_F(FunctionsSceneTest, ScreenBoundsSpanTheViewAtTheCamerasOwnDepth) {
    SceneObject& object = Make("camera");
    object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = object.AddComponent<Camera>();
    const Rect bounds = Functions::GetScreenBounds(camera);
    // The camera stands at z = -10, and the same -10 goes in as the depth of the screen points.
    // The expected bounds are built from three corners of the 1280 x 720 screen.
    const glm::vec3 origin = camera.ScreenToWorldPoint({0, 0, -10.0f});
    const glm::vec3 top = camera.ScreenToWorldPoint({0, 720, -10.0f});
    const glm::vec3 right = camera.ScreenToWorldPoint({1280, 0, -10.0f});
    EXPECT_FLOAT_EQ(bounds.x, origin.x);
    EXPECT_FLOAT_EQ(bounds.y, top.y);
    // The absolute value keeps the size positive whichever way the points run at that depth.
    EXPECT_FLOAT_EQ(bounds.width, std::abs(right.x - origin.x));
    EXPECT_FLOAT_EQ(bounds.height, std::abs(top.y - origin.y));
    EXPECT_GT(bounds.width, bounds.height);
}

// A 400 x 300 view at (100, 100) on a 1280 x 720 screen (canvas scale 1) over a 2000 x 1200
// content hung from the view's top left corner, as a list is.
class FunctionsScrollTest : public FunctionsSceneTest {
protected:
    FunctionsScrollTest() {
        SceneObject& root = Make("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        RectTransform& viewRect = Place(Make("View", &root), {0, 0}, {100, 100}, {400, 300});
        view = &viewRect.GetGameObject().AddComponent<ScrollRect>();
        // Hung by its top left corner, the content has its items at negative y, further down the
        // list meaning further below 0.
        content = &Place(Make("Content", &viewRect.GetGameObject()), {0, 1}, {0, 0}, {2000, 1200});
        view->content = content;
    }
    RectTransform& Place(SceneObject& object, glm::vec2 corner, glm::vec2 position,
                         glm::vec2 size) {
        RectTransform& rect = object.AddComponent<RectTransform>();
        // With both anchors and the pivot in one corner, `sizeDelta` is the size itself and the
        // position is measured from the parent's corner to the same corner of the object.
        rect.anchorMin = rect.anchorMax = rect.pivot = corner;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    RectTransform& Item(SceneObject& parent, glm::vec2 position) {
        return Place(Make("Item", &parent), {0, 1}, position, {100, 40});
    }
    static void ExpectPosition(glm::vec2 actual, glm::vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }

    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(FunctionsScrollTest, ScrollToGoesToTheIndexOverTheCountAlongTheBottom) {
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(&Item(content->GetGameObject(), {0, -40.0f * i}));
    SceneObject& other = Make("Other");
    for (int i = 0; i < 3; ++i) Make("Row", &other);
    struct Case {
        int item;
        const Transform* content;
        int index;
        int count;
        glm::vec2 position;
    };
    // -1 stands for a value not given. A missing index is the item's own place, and a missing
    // count is the number of children less one: item 2 of 5 gives 2 / 4 = 0.5. A count that is
    // given divides as it is, so item 1 with a count of 2 gives 1 / 2. The last case is 6 / 4,
    // clamped to 1.
    const Case cases[] = {
        {2,
         nullptr,
         -1,
         -1,
         {0.5f, 0.0f}},  // its own place, among 5 children of the view's content
        {1, nullptr, -1, 2, {0.5f, 0.0f}},
        {0, nullptr, 3, -1, {0.75f, 0.0f}},
        {4, nullptr, -1, -1, {1.0f, 0.0f}},
        {2, &other.GetTransform(), -1, -1, {1.0f, 0.0f}},  // counted in the content given
        {1, nullptr, 6, 4, {1.0f, 0.0f}},                  // past the end: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "item " << c.item << ", index " << c.index << ", count " << c.count);
        // Set anew for each case, away from the expected values on both axes, so that an axis left
        // alone would show.
        view->SetNormalizedPosition({0.3f, 0.7f});
        Functions::ScrollTo(*view, items[c.item]->GetTransform(), c.content, c.index, c.count);
        ExpectPosition(view->NormalizedPosition(), c.position);
    }
    view->SetNormalizedPosition({0.3f, 0.7f});
    // With vertical scrolling off, y keeps its 0.7 instead of going to 0, while x goes to 1 / 4.
    view->vertical = false;
    Functions::ScrollTo(*view, items[1]->GetTransform(), nullptr, -1, -1);
    ExpectPosition(view->NormalizedPosition(), {0.25f, 0.7f});
}

TEST_F(FunctionsScrollTest, ScrollToWithNothingToDivideByLogsOnceAndLeavesTheView) {
    RectTransform& only = Item(content->GetGameObject(), {0, 0});
    view->SetNormalizedPosition({0.3f, 0.7f});
    // -1 leads to 0 through the one child less one, and 0 is given outright; both would divide by
    // nothing.
    for (const int count : {-1, 0}) {
        SCOPED_TRACE(count);
        // A new capture per pass, so each count covers one call.
        LogCapture log;
        Functions::ScrollTo(*view, only.GetTransform(), nullptr, -1,
                            count);  // one child: a count of 0
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("ScrollTo"));
        ExpectPosition(view->NormalizedPosition(), {0.3f, 0.7f});
    }
    view->content = nullptr;  // no content at all: nothing to count either
    LogCapture log;
    Functions::ScrollTo(*view, only.GetTransform(), nullptr, 0, -1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FunctionsScrollTest, CenterOnItemWorkedThroughHalfTheScreenAgainstTheContentSize) {
    // half = (640, 360), size = (2000, 1200), r = (0.32, 0.3).
    struct Case {
        glm::vec2 anchored;
        glm::vec2 position;
    };
    // The item's position is divided by size - half = (1360, 840). x then loses (1 - n.x) x 0.32,
    // which fades out towards the right end, and y gains n.y x 0.3, which fades out towards the
    // bottom. The half comes from the 1280 x 720 screen, not from the 400 x 300 view.
    const Case cases[] = {
        // n = (680 / 1360, 1 - 420 / 840) = (0.5, 0.5); then (0.5 - 0.5 * 0.32, 0.5 + 0.5 * 0.3).
        {{680, -420}, {0.34f, 0.65f}},
        // n = (0.25, 0.75); then (0.25 - 0.75 * 0.32, 0.75 + 0.75 * 0.3).
        {{340, -210}, {0.01f, 0.975f}},
        {{0, 0}, {0.0f, 1.0f}},        // (-0.32, 1.3), clamped
        {{1360, -840}, {1.0f, 0.0f}},  // n = (1, 0), which the half screen leaves alone
        {{1900, -1100}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchored.x << ", " << c.anchored.y);
        RectTransform& item = Item(content->GetGameObject(), c.anchored);
        Functions::CenterOnItem(*view, item);
        ExpectPosition(view->NormalizedPosition(), c.position);
    }
    // An item inside a row: its position comes from the row's space into the content's.
    RectTransform& row = Item(content->GetGameObject(), {0, -400});
    // The row hangs at -400 and the item at -20 within it, together (680, -420), the place of the
    // first case, so the result has to be the same.
    RectTransform& nested = Item(row.GetGameObject(), {680, -20});
    view->SetNormalizedPosition({0.9f, 0.1f});
    Functions::CenterOnItem(*view, nested);
    ExpectPosition(view->NormalizedPosition(), {0.34f, 0.65f});
}

TEST_F(FunctionsScrollTest, CenterOnItemOverContentHalfAScreenWideLeavesThatAxis) {
    content->sizeDelta.x = 640.0f;  // size - half is 0: 0 / 0 on the x axis
    view->SetNormalizedPosition({0.3f, 0.7f});
    Functions::CenterOnItem(*view, Item(content->GetGameObject(), {0, -420}));
    // x stays at 0.3, while y is worked out as before: n = 1 - 420 / 840 = 0.5, then 0.5 + 0.5 x
    // 0.3 = 0.65. One axis without a result does not hold up the other.
    ExpectPosition(view->NormalizedPosition(), {0.3f, 0.65f});
}

// Has no end of its own and counts one step before each wait, so a count that stands still means
// the routine was stopped.
Routine Count(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

TEST_F(FunctionsSceneTest, StartStoppableRoutineRunsTheRoutineOnTheComponentUntilStopped) {
    Component& host = Make("host").AddComponent<Component>();
    int steps = 0;
    auto routine = Functions::StartStoppableRoutine(host, Count(&steps));
    // The first step runs inside the starting call, before a frame has passed; two frames then
    // bring it to 3.
    EXPECT_EQ(steps, 1);
    Frames(2);
    EXPECT_EQ(steps, 3);
    routine->Stop();
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(routine->terminated);
}

TEST_F(FunctionsSceneTest, ShareToTwitterOpensTheConfiguredAddressWithTheEscapedText) {
    ASSERT_TRUE(
        Functions::ShareToTwitter("I survived night 3 & lived! #gloam", engine->GetPlatform()));
    const auto& opened = static_cast<HeadlessPlatform&>(engine->GetPlatform()).OpenedURLs();
    // Has to hold before `opened[0]` is read, hence an ASSERT and not an EXPECT.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(
        opened[0],
        std::string(GLOAMKEEP_SHARE_URL) +
            "/intent/tweet?text=I%20survived%20night%203%20%26%20lived%21%20%23gloam&amp;lang=en");
    // The escaping works on UTF-8 bytes: the accented letter is two bytes and becomes two escapes.
    // Letters and "~" pass through as they are.
    EXPECT_EQ(Functions::EscapeDataString("caf\xC3\xA9/?=~"), "caf%C3%A9%2F%3F%3D~");
}

class SaveTextureTest : public ::testing::Test {
protected:
    // Named after the test and the run's seed, so that tests running side by side do not share a
    // folder. It is declared before `engine`, whose initializer uses it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("gloamkeep-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine = [this] {
        // Clears what a broken-off run may have left under the same name, as the tests check what
        // exists there.
        std::filesystem::remove_all(folder);
        HeadlessOptions options;
        options.dataFolder = folder / "data";  // not there yet: the save makes it
        return std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(options));
    }();
    ~SaveTextureTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(SaveTextureTest, TheTextureIsWrittenAsAPngInsideTheDataFolderMadeFirst) {
    Image pixels(2, 1);
    // Just the second pixel is changed, so swapped or repeated columns would fail the comparison
    // as well as lost values.
    pixels.Pixel(1, 0)[0] = 200;
    const Texture texture(pixels);
    // Neither the data folder nor "captures" exists yet, so both have to be made on the way.
    ASSERT_TRUE(Functions::SaveTextureToFile(texture, "captures/scare.png", engine->GetPlatform()));
    const auto read = ReadPng(folder / "data" / "captures" / "scare.png");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rgba, pixels.rgba);
}

TEST_F(SaveTextureTest, NamesThatWouldLeaveTheDataFolderAreRefusedWithALoggedLine) {
    const Texture texture(Image(1, 1));
    // "a/../../b.png" starts inside the folder but climbs two levels after going down one, so
    // looking at the beginning of a name is not enough. The empty name and the backslash are
    // refused as well.
    for (const char* name :
         {"../escape.png", "/tmp/absolute.png", "", "a/../../b.png", "dir\\x.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(Functions::SaveTextureToFile(texture, name, engine->GetPlatform()));
        EXPECT_TRUE(log.Contains("Refused to save a texture outside the data folder"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.png"));
    // The name is checked before anything is created: a refused save does not even make the data
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

}  // namespace
}  // namespace gk::test
