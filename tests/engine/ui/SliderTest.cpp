// Sliders: the value follows the finger along the bar from where it goes down, stops at the ends,
// lands on its steps, and shows in the fill and the handle.

#include <vector>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace gk::test {
namespace {

// A 400 x 40 bar at (100, 100), its fill and its handle.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        UiImage& bar = MakeImage("Bar", *canvas, {100, 100}, {400, 40});
        slider = &bar.GetGameObject().AddComponent<Slider>();
        slider->fill = &MakeImage("Fill", bar, {0, 15}, {400, 10});
        slider->handle = &MakeRect("Handle", bar, {0, 0}, {20, 40});
        slider->fill->raycastTarget = false;
        slider->onValueChanged.AddListener([this](float value) { heard.push_back(value); });
    }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, TheValueFollowsTheFingerFromWhereItTouchesToTheEnds) {
    Touch(InputEventType::TouchDown, {200, 120});  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    Touch(InputEventType::TouchMove, {460, 160});  // off the bar above: still its finger
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
    Touch(InputEventType::TouchMove, {900, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Touch(InputEventType::TouchUp, {50, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.9f, 1.0f, 0.0f}));
    // Shown by the fill's share and the handle's place along the bar.
    EXPECT_FLOAT_EQ(slider->fill->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(slider->handle->anchorMin.x, 0.0f);
    Tap({400, 110});
    EXPECT_FLOAT_EQ(slider->fill->FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(slider->handle->anchorMax.x, 0.75f);
}

TEST_F(SliderTest, StepsAndSetValueHoldTheRangeAndAnnounceOnlyChanges) {
    slider->steps = 5;  // 0, 0.25, 0.5, 0.75, 1
    Tap({240, 120});    // 0.35 of the way: the nearest stop
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    slider->SetValue(7.0f);
    slider->SetValue(1.0f);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->fill->FillAmount(), 0.5f);
}

TEST_F(SliderTest, ASliderThatTakesNoPressesKeepsItsValue) {
    slider->SetValueWithoutNotify(0.5f);
    slider->interactable = false;
    Touch(InputEventType::TouchDown, {150, 120});
    Touch(InputEventType::TouchMove, {450, 120});
    Touch(InputEventType::TouchUp, {450, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace gk::test
