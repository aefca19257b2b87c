#include "engine/ui/UiSystem.h"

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
}

Button* UiSystem::FindButton(std::string_view objectName) const {
    for (Button* button : engine.scene.FindObjectsOfType<Button>()) {
        if (button->GetGameObject().name == objectName) return button;
    }
    return nullptr;
}

}  // namespace gk
