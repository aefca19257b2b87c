/*
 * Finds the night by tag first; a tagged object without a NightLink still falls through to the
 * scene-wide search.
 */
#include "game/links/NightLink.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace gk {

Handle<NightLink> NightLink::Find(const Scene& scene) {
    if (SceneObject* tagged = scene.FindWithTag(kTag)) {
        if (NightLink* night = tagged->GetComponent<NightLink>()) return night;
    }
    return scene.FindObjectOfType<NightLink>();
}

}  // namespace gk
