#include "engine/ui/Button.h"

namespace gk {

void Button::Press() {
    if (pressed || !IsInteractable()) return;
    pressed = true;
    onPress.Invoke();
}

void Button::Release(bool click) {
    if (!pressed) return;
    pressed = false;
    onRelease.Invoke();
    if (click && IsInteractable()) onClick.Invoke();
}

}  // namespace gk
