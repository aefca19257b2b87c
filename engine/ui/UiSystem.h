#pragma once
// Runs the handlers of pressed controls in the frame's input step, in arrival order.
// Presses come from the automation script (queued) and from pointer input over a control: the
// frame's touches on a phone, the mouse on a desktop. A pointer that goes down on the top-most
// graphic under it presses the button of that graphic (on its object or above it); when the
// pointer comes up the button is released, with a click only if the pointer is still over it.
// A graphic that catches the touch but belongs to no button (or to one that is not
// interactable) keeps the touch from reaching anything below it. The pressed button is told
// where the pointer is when it goes down and whenever it moves (a slider follows it).
// A pointer that goes down on a scroll view (or anything under it) and then moves more than
// kDragThreshold pixels from where it went down drags the view; a button it pressed is released
// then without a click: the drag wins. The mouse drags while its button is held.

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace gk {

class Graphic;

class UiSystem : public EngineSystem {
public:
    enum class Action { Press, Release, Click };
    enum class PointerSource { Auto, Touches, Mouse };

    // Auto: touches on a phone, the mouse on a desktop.
    PointerSource pointerSource = PointerSource::Auto;
    // How far, in pixels, a pointer must move before it drags a scroll view.
    static constexpr float kDragThreshold = 10.0f;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void Queue(Button& button, Action action);
    void OnInputStep() override;
    void OnSceneTeardown() override { pointers.clear(); }

    // The active button whose object has this name; null when none.
    [[nodiscard]] Button* FindButton(std::string_view objectName) const;
    // The button a touch at this screen point would press; null when the top-most graphic
    // there belongs to no button, or nothing is there.
    [[nodiscard]] Button* ButtonAt(glm::vec2 screenPoint) const;

private:
    struct Pending {
        Handle<Button> button;
        Action action;
    };
    struct Pointer {
        int id = 0;
        Handle<Button> button;
        Handle<ScrollRect> scroll;
        glm::vec2 start{0.0f};
        bool dragging = false;
    };
    static constexpr int kMousePointer = -1;

    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position, bool canceled);
    [[nodiscard]] bool ReadsTouches() const;

    Engine& engine;
    std::deque<Pending> pending;
    std::vector<Pointer> pointers;
};

}  // namespace gk
