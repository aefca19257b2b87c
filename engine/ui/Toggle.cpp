/*
 * Changes an on/off state, storing it before listeners run so that IsOn already agrees with the
 * value they hear.
 */
#include "engine/ui/Toggle.h"

namespace gk {

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    isOn = value;
    onValueChanged.Invoke(isOn);
}

}  // namespace gk
