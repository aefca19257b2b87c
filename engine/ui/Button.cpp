/*
 * Turns presses into events, one press at a time: another Press does nothing until Release ends
 * the first.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace gk {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() &&
           CanvasGroup::GroupsAllowInteraction(GetGameObject());
}

void Button::Press() {
    if (pressed || !IsInteractable()) return;
    pressed = true;
    onPress.Invoke();
}

void Button::Release(bool click) {
    if (!pressed) return;
    pressed = false;
    onRelease.Invoke();
    // Checked again, since an onRelease handler may have disabled the control.
    if (click && IsInteractable()) {
        OnClicked();
        onClick.Invoke();
    }
}

}  // namespace gk
