#pragma once
// A control that can be pressed, released and clicked. Its handlers run in the frame's input
// step, in the order the presses arrived.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace gk {

class Button : public Component {
public:
    bool interactable = true;
    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;

    // Takes presses: interactable, enabled, active, and no canvas group above says no.
    [[nodiscard]] virtual bool IsInteractable() const;
    [[nodiscard]] bool IsPressed() const { return pressed; }

    void Press();
    // Ends a press; a click follows when the press ends over the control.
    void Release(bool click);
    // Where the pointer pressing the control is: told when it goes down and as it moves while
    // the press lasts (a slider follows it).
    virtual void PointerAt(glm::vec2 screenPoint) { (void)screenPoint; }

protected:
    // What the control itself does on a click, before the listeners hear of it.
    virtual void OnClicked() {}

private:
    bool pressed = false;
};

}  // namespace gk
