/*
 * Feeds queued actions and pointer input to buttons and scroll views once per input step. Queued
 * actions run first, then the touches or the mouse are turned into down, move and up calls. Each
 * pointer that goes down on a usable target gets an entry in pointers, which ties later moves and
 * the release to the button and scroll view found at that moment. Targets are held as handles and
 * looked up again at each use, because they may be gone by then.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace gk {

// Registered with the engine for exactly its own lifetime, so the engine must outlive it.
UiSystem::UiSystem(Engine& owner) : engine(owner) {
    engine.AddSystem(*this);
}

UiSystem::~UiSystem() {
    engine.RemoveSystem(*this);
}

void UiSystem::Queue(Button& button, Action action) {
    pending.push_back({Handle<Button>(button), action});
}

void UiSystem::OnInputStep() {
    std::deque<Pending> now;
    // Takes the whole queue first: an action queued by a handler during this loop waits for the
    // next step and does not disturb the iteration.
    now.swap(pending);
    for (const Pending& entry : now) {
        Button* button = entry.button.Get();
        if (!button) continue;
        switch (entry.action) {
            case Action::Press:
                button->Press();
                break;
            case Action::Release:
                button->Release(false);
                break;
            case Action::Click:
                button->Press();
                button->Release(true);
                break;
        }
    }

    const Input& input = engine.input;
    if (ReadsTouches()) {
        for (const Touch& touch : input.Touches()) {
            switch (touch.phase) {
                case TouchPhase::Began:
                    PointerDown(touch.fingerId, touch.position);
                    break;
                case TouchPhase::Moved:
                    PointerMove(touch.fingerId, touch.position);
                    break;
                case TouchPhase::Ended:
                    // The final position is delivered before the release, so a slider or a drag
                    // ends where the finger left the screen.
                    PointerMove(touch.fingerId, touch.position);
                    PointerUp(touch.fingerId, touch.position, false);
                    break;
                case TouchPhase::Canceled:
                    PointerUp(touch.fingerId, touch.position, true);
                    break;
                default:
                    break;
            }
        }
    } else {
        if (input.GetMouseButtonDown()) PointerDown(kMousePointer, input.MousePosition());
        // Also sent in the frame the button comes up, for the same reason as with an ended touch.
        if (input.GetMouseButton() || input.GetMouseButtonUp())
            PointerMove(kMousePointer, input.MousePosition());
        if (input.GetMouseButtonUp()) PointerUp(kMousePointer, input.MousePosition(), false);
    }
}

bool UiSystem::ReadsTouches() const {
    switch (pointerSource) {
        case PointerSource::Touches:
            return true;
        case PointerSource::Mouse:
            return false;
        case PointerSource::Auto:
            break;
    }
    return engine.GetPlatform().GetDeviceType() == DeviceType::Phone;
}

namespace {

// The nearest scroll view at or above the object that is active and enabled.
ScrollRect* ScrollAbove(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        for (ScrollRect* scroll : at->GetGameObject().GetComponents<ScrollRect>()) {
            if (scroll->IsActiveAndEnabled()) return scroll;
        }
    }
    return nullptr;
}

}  // namespace

void UiSystem::PointerDown(int id, glm::vec2 position) {
    PointerUp(id, position, true);  // a pointer that went down again without coming up
    const Graphic* top = RaycastTop(engine.scene, position);
    if (!top) return;
    Button* button = top->GetGameObject().GetComponentInParent<Button>();
    // Only the button is given up; a scroll view around it can still be dragged from here.
    if (button && !button->IsInteractable()) button = nullptr;
    ScrollRect* scroll = ScrollAbove(top->GetGameObject());
    // An untracked pointer has no entry, so its later moves and its release are ignored.
    if (!button && !scroll) return;
    pointers.push_back({id, Handle<Button>(button), Handle<ScrollRect>(scroll), position});
    if (!button) return;
    button->Press();
    // Press may not have taken effect, so the position is sent only to a button that reports
    // itself pressed.
    if (button->IsPressed()) button->PointerAt(position);
}

void UiSystem::PointerMove(int id, glm::vec2 position) {
    const auto found = std::find_if(pointers.begin(), pointers.end(),
                                    [&](const Pointer& p) { return p.id == id; });
    if (found == pointers.end()) return;
    Pointer& pointer = *found;
    if (Button* button = pointer.button.Get(); button && button->IsPressed())
        button->PointerAt(position);
    ScrollRect* scroll = pointer.scroll.Get();
    if (!scroll || !scroll->IsActiveAndEnabled()) return;
    const glm::vec2 offset = position - pointer.start;
    // The distance must exceed the threshold: an offset of (6, 8) has length 10 and does not start
    // a drag yet.
    if (!pointer.dragging) {
        // Another finger already dragging the view keeps it.
        if (glm::length(offset) <= kDragThreshold || scroll->IsDragging()) return;
        pointer.dragging = true;
        scroll->BeginDrag();
        if (Button* button = pointer.button.Get()) button->Release(false);
        // Forgetting the button keeps PointerUp from releasing it a second time or turning the end
        // of the drag into a click.
        pointer.button.Reset();
    }
    // The offset counts from where the pointer went down, so the first drag step includes the
    // distance covered before the threshold was passed.
    scroll->Drag(offset);
}

void UiSystem::PointerUp(int id, glm::vec2 position, bool canceled) {
    const auto found = std::find_if(pointers.begin(), pointers.end(),
                                    [&](const Pointer& p) { return p.id == id; });
    if (found == pointers.end()) return;
    Button* button = found->button.Get();
    // Only the pointer that started the drag ends it; lifting another finger from the same view
    // leaves the drag running.
    ScrollRect* scroll = found->dragging ? found->scroll.Get() : nullptr;
    // Invalidates found, which is why the button and scroll view are read out above.
    pointers.erase(found);
    if (scroll) scroll->EndDrag();
    if (!button) return;
    // Compares buttons, not graphics, so coming up over a different graphic of the same button
    // still clicks, while one covered by something else meanwhile does not.
    const bool stillOver = !canceled && ButtonAt(position) == button;
    button->Release(stillOver);
}

Button* UiSystem::ButtonAt(glm::vec2 screenPoint) const {
    const Graphic* top = RaycastTop(engine.scene, screenPoint);
    if (!top) return nullptr;
    return top->GetGameObject().GetComponentInParent<Button>();
}

// When several buttons share the name, the first one in the scene's search order is returned.
Button* UiSystem::FindButton(std::string_view objectName) const {
    for (Button* button : engine.scene.FindObjectsOfType<Button>()) {
        if (button->GetGameObject().name == objectName) return button;
    }
    return nullptr;
}

}  // namespace gk
