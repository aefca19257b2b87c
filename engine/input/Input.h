#pragma once
// Touches, the mouse and the back key, as read at the start of each frame.
//
// Events from the platform (a real touch, a mouse click) and from the automation script go
// into the same queue and take the same path. A touch that ended is still listed, with phase
// Ended, in the frame it ended. A release that arrives in the same frame as its press waits
// for the next frame, so every press is seen for at least one frame.

#include <deque>
#include <vector>

#include <glm/glm.hpp>

namespace gk {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class InputEventType {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,
    MouseMove,
    MouseUp,
    BackDown,
    BackUp
};

// Positions are screen pixels with (0, 0) at the bottom left.
struct InputEvent {
    InputEventType type = InputEventType::TouchDown;
    glm::vec2 position{0.0f};
    int finger = 0;
};

class Input {
public:
    void Enqueue(const InputEvent& event) { queue.push_back(event); }
    // Turns the queued events into this frame's state.
    void BeginFrame();
    void Clear();

    [[nodiscard]] const std::vector<Touch>& Touches() const { return touches; }
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches.size()); }
    [[nodiscard]] const Touch* FindTouch(int fingerId) const;

    // The primary mouse button (the only one the game reads).
    [[nodiscard]] bool GetMouseButton() const { return mouseHeld; }
    [[nodiscard]] bool GetMouseButtonDown() const { return mouseDown; }
    [[nodiscard]] bool GetMouseButtonUp() const { return mouseUp; }
    [[nodiscard]] glm::vec2 MousePosition() const { return mousePosition; }

    // Escape on a desktop, the back button on Android.
    [[nodiscard]] bool GetBackKey() const { return backHeld; }
    [[nodiscard]] bool GetBackKeyDown() const { return backDown; }
    [[nodiscard]] bool GetBackKeyUp() const { return backUp; }

    [[nodiscard]] bool HasPendingEvents() const { return !queue.empty(); }

private:
    bool Apply(const InputEvent& event);  // false: the event must wait for the next frame
    Touch* FindLiveTouch(int fingerId);

    std::deque<InputEvent> queue;
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0f};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    bool backHeld = false, backDown = false, backUp = false;
};

}  // namespace gk
