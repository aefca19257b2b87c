/*
 * Init must come first in Start, because the setters write nothing until the zone is linked;
 * Update then repeats only the radius.
 */
#include "game/machinery/WindzoneController.h"

namespace gk {

void WindzoneController::Start() {
    Init();
    if (!m_WindzoneComponent) return;
    SetWindMain(windMain);
    SetWindTurbulence(windTurbulence);
    SetWindPulseMagnitude(windPulseMagnitude);
    SetWindPulseFrequency(windPulseFrequency);
    SetRadius(radius);
}

void WindzoneController::Update() {
    SetRadius(radius);
}

}  // namespace gk
