/*
 * Turns a queue of input events into the state of one frame. BeginFrame first drops the touches
 * that ended and clears the one-frame flags, then applies events in order until Apply refuses one.
 * The refused event stays at the front and is tried again next frame, when the state that held it
 * back has been cleared.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace gk {

// May return a touch that ended this frame. If a finger lifts and presses again within one frame,
// the ended entry comes first.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& touch : touches) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

// Skips finished touches, so a finger id used again in the same frame does not revive the old
// entry.
Touch* Input::FindLiveTouch(int fingerId) {
    for (Touch& touch : touches) {
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended &&
            touch.phase != TouchPhase::Canceled) {
            return &touch;
        }
    }
    return nullptr;
}

// The mouse position is kept. Whatever was held is dropped without an Ended phase or an up flag.
void Input::Clear() {
    queue.clear();
    touches.clear();
    mouseHeld = mouseDown = mouseUp = false;
    backHeld = backDown = backUp = false;
}

void Input::BeginFrame() {
    std::erase_if(touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    // Must come before the events are applied, so that each delta sums this frame's moves alone.
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    mouseDown = mouseUp = false;
    backDown = backUp = false;
    // Events keep their order: once one has to wait, everything after it waits too.
    while (!queue.empty()) {
        if (!Apply(queue.front())) break;
        queue.pop_front();
    }
}

bool Input::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::TouchDown: {
            if (Touch* live = FindLiveTouch(event.finger)) {
                if (live->phase == TouchPhase::Began) return false;
                // The event is refused although the phase changes: this frame shows the end, the
                // next BeginFrame removes the entry, and the retry adds the new touch.
                live->phase = TouchPhase::Ended;  // a lost release: end it, then begin anew
                return false;
            }
            touches.push_back({event.finger, event.position, glm::vec2(0.0f), TouchPhase::Began});
            return true;
        }
        case InputEventType::TouchMove: {
            Touch* live = FindLiveTouch(event.finger);
            if (!live) return true;  // a move without a touch is dropped
            // Moves within one frame add up: from 10 to 12 to 15 gives 2 + 3 = 5.
            live->deltaPosition += event.position - live->position;
            live->position = event.position;
            // A touch that began this frame stays Began, or its press would go unseen.
            if (live->phase != TouchPhase::Began) live->phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            Touch* live = FindLiveTouch(event.finger);
            if (!live) return true;
            if (live->phase == TouchPhase::Began) return false;
            live->deltaPosition += event.position - live->position;
            live->position = event.position;
            live->phase =
                event.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case InputEventType::MouseDown:
            // Press, release and press queued together take three frames: down, up, down.
            if (mouseUp || mouseDown) return false;
            mousePosition = event.position;
            mouseHeld = mouseDown = true;
            return true;
        case InputEventType::MouseMove:
            mousePosition = event.position;
            return true;
        case InputEventType::MouseUp:
            if (mouseDown) return false;
            mousePosition = event.position;
            // A release without a press sets no up flag.
            if (mouseHeld) mouseUp = true;
            mouseHeld = false;
            return true;
        case InputEventType::BackDown:
            if (backDown || backUp) return false;
            backHeld = backDown = true;
            return true;
        case InputEventType::BackUp:
            if (backDown) return false;
            if (backHeld) backUp = true;
            backHeld = false;
            return true;
    }
    return true;
}

}  // namespace gk
