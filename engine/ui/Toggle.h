#pragma once
// An on/off control: a click flips it, and every change is announced with the new value.

#include "engine/ui/Button.h"
#include "engine/ui/Event.h"

namespace gk {

class Toggle : public Button {
public:
    Event<bool> onValueChanged;

    [[nodiscard]] bool IsOn() const { return isOn; }
    // Announces the change (only when the value changes).
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }

protected:
    void OnClicked() override { SetIsOn(!isOn); }

private:
    bool isOn = false;
};

}  // namespace gk
