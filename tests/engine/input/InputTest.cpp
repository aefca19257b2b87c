// Touches, the mouse and the back key as the frame sees them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace gk {
namespace {

// Fills the event by position as type, point and finger. The finger falls back to 0, so mouse and
// back key events carry one too.
InputEvent At(InputEventType type, float x, float y, int finger = 0) {
    return {type, {x, y}, finger};
}

// Queued events take effect in BeginFrame, so each Enqueue here is followed by one before the
// touch list is read.
TEST(InputTest, ATouchBeginsMovesStaysAndEndsAndIsStillListedInItsLastFrame) {
    Input input;
    input.Enqueue(At(InputEventType::TouchDown, 10, 20, 3));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.Touches()[0].fingerId, 3);

    input.Enqueue(At(InputEventType::TouchMove, 15, 20, 3));
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // The delta is measured from the previous frame's position: x goes from 10 to 15, so it is (5,
    // 0).
    EXPECT_EQ(input.Touches()[0].deltaPosition, glm::vec2(5, 0));

    // A frame without events must still refresh a held touch, or the old Moved phase and the delta
    // of 5 would be seen again.
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.Touches()[0].deltaPosition, glm::vec2(0, 0));

    // The release comes with its own position, (15, 25), and the ended touch has to report that
    // one, not the (15, 20) of the last move.
    input.Enqueue(At(InputEventType::TouchUp, 15, 25, 3));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(15, 25));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, AReleaseInTheSameFrameAsItsPressWaitsForTheNextFrame) {
    Input input;
    input.Enqueue(At(InputEventType::TouchDown, 1, 1));
    // Applying both events in one frame would hide the Began phase, so the release is held back
    // and everything queued after it waits too.
    input.Enqueue(At(InputEventType::TouchUp, 1, 1));
    input.Enqueue(At(InputEventType::MouseDown, 2, 2));
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_FALSE(input.GetMouseButtonDown()) << "events keep their order behind a waiting release";
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_FALSE(input.HasPendingEvents());
}

TEST(InputTest, FingersAreTrackedApartAndACancelEndsOnlyItsOwn) {
    Input input;
    input.Enqueue(At(InputEventType::TouchDown, 1, 1, 0));
    input.Enqueue(At(InputEventType::TouchDown, 9, 9, 1));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 2);
    input.Enqueue(At(InputEventType::TouchCancel, 9, 9, 1));
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Canceled);
    // The canceled touch stays listed for one frame, like an ended one, and then its lookup gives
    // null while finger 0 lives on.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.FindTouch(1), nullptr);
}

TEST(InputTest, MouseAndBackKeyReadAsHeldAndAsPressedThisFrame) {
    Input input;
    input.Enqueue(At(InputEventType::MouseDown, 5, 6));
    input.Enqueue(At(InputEventType::BackDown, 0, 0));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetBackKeyDown());
    EXPECT_EQ(input.MousePosition(), glm::vec2(5, 6));
    // With nothing queued, the pressed-this-frame answers fall back to false while the held ones
    // stay true.
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_TRUE(input.GetBackKey());
    EXPECT_FALSE(input.GetBackKeyDown());
    input.Enqueue(At(InputEventType::MouseUp, 7, 8));
    input.Enqueue(At(InputEventType::BackUp, 0, 0));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_TRUE(input.GetBackKeyUp());
    EXPECT_FALSE(input.GetBackKey());
}

TEST(InputTest, MovesAndReleasesOfUnknownFingersAreDropped) {
    Input input;
    input.Enqueue(At(InputEventType::TouchMove, 1, 1, 4));
    // A release with no matching touch has to be used up at once; if it waited for a press, it
    // would block the queue.
    input.Enqueue(At(InputEventType::TouchUp, 1, 1, 4));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.HasPendingEvents());
}

}  // namespace
}  // namespace gk
