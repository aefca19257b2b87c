#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace gk {

UiSystem::UiSystem(Engine& owner) : engine(owner) { engine.AddSystem(*this); }

UiSystem::~UiSystem() { engine.RemoveSystem(*this); }

void UiSystem::Queue(Button& button, Action action) { pending.push_back({Handle<Button>(button), action}); }

void UiSystem::OnInputStep() {
    std::deque<Pending> now;
    now.swap(pending);
    for (const Pending& entry : now) {
        Button* button = entry.button.Get();
        if (!button) continue;
        switch (entry.action) {
            case Action::Press: button->Press(); break;
            case Action::Release: button->Release(false); break;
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
                case TouchPhase::Began: PointerDown(touch.fingerId, touch.position); break;
                case TouchPhase::Ended: PointerUp(touch.fingerId, touch.position, false); break;
                case TouchPhase::Canceled: PointerUp(touch.fingerId, touch.position, true); break;
                default: break;
            }
        }
    } else {
        if (input.GetMouseButtonDown()) PointerDown(kMousePointer, input.MousePosition());
        if (input.GetMouseButtonUp()) PointerUp(kMousePointer, input.MousePosition(), false);
    }
}

bool UiSystem::ReadsTouches() const {
    switch (pointerSource) {
        case PointerSource::Touches: return true;
        case PointerSource::Mouse: return false;
        case PointerSource::Auto: break;
    }
    return engine.GetPlatform().GetDeviceType() == DeviceType::Phone;
}

void UiSystem::PointerDown(int id, glm::vec2 position) {
    PointerUp(id, position, true);  // a pointer that went down again without coming up
    Button* button = ButtonAt(position);
    if (!button || !button->IsInteractable()) return;
    pointers.push_back({id, Handle<Button>(*button)});
    button->Press();
}

void UiSystem::PointerUp(int id, glm::vec2 position, bool canceled) {
    const auto found = std::find_if(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == id; });
    if (found == pointers.end()) return;
    Button* button = found->button.Get();
    pointers.erase(found);
    if (!button) return;
    const bool stillOver = !canceled && ButtonAt(position) == button;
    button->Release(stillOver);
}

Button* UiSystem::ButtonAt(glm::vec2 screenPoint) const {
    const Graphic* top = RaycastTop(engine.scene, screenPoint);
    if (!top) return nullptr;
    return top->GetGameObject().GetComponentInParent<Button>();
}

Button* UiSystem::FindButton(std::string_view objectName) const {
    for (Button* button : engine.scene.FindObjectsOfType<Button>()) {
        if (button->GetGameObject().name == objectName) return button;
    }
    return nullptr;
}

}  // namespace gk
