#pragma once
// Runs the handlers of pressed controls in the frame's input step, in arrival order.
// Presses come from pointer input over a control and from the automation script.

#include <deque>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace gk {

class UiSystem : public EngineSystem {
public:
    enum class Action { Press, Release, Click };

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void Queue(Button& button, Action action);
    void OnInputStep() override;

    // The active button whose object has this name; null when none.
    [[nodiscard]] Button* FindButton(std::string_view objectName) const;

private:
    struct Pending {
        Handle<Button> button;
        Action action;
    };
    Engine& engine;
    std::deque<Pending> pending;
};

}  // namespace gk
