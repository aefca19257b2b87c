/*
 * Passes a blow to the VibrationLink found in the scene, if there is one.
 */
#include "game/links/VibrationLink.h"

#include "engine/core/Scene.h"

namespace gk {

void VibrationLink::Vibrate(const Scene& scene) {
    if (VibrationLink* settings = scene.FindObjectOfType<VibrationLink>())
        settings->VibrateForBlow();
}

}  // namespace gk
