#pragma once
// A control that can be pressed, released and clicked. Its handlers run in the frame's input
// step, in the order the presses arrived.

#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace gk {

class Button : public Component {
public:
    bool interactable = true;
    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;

    // Takes presses: interactable, enabled and active (a canvas group above may also say no).
    [[nodiscard]] virtual bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    [[nodiscard]] bool IsPressed() const { return pressed; }

    void Press();
    // Ends a press; a click follows when the press ends over the control.
    void Release(bool click);

private:
    bool pressed = false;
};

}  // namespace gk
