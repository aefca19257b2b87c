/*
 * Finds the night's controller and carries it as a Component handle, because GameLink is not
 * itself a component; Of casts back to the interface when a caller needs it.
 */
#include "game/presentation/GameLink.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace gk {

Handle<Component> GameLink::FindTagged(const Scene& scene) {
    SceneObject* object = scene.FindWithTag("GameController");
    if (!object) return {};
    for (const auto& component : object->Components()) {
        if (dynamic_cast<GameLink*>(component.get())) return Handle<Component>(component.get());
    }
    return {};
}

Handle<Component> GameLink::Instance(const Scene& scene) {
    GameLink* link = scene.FindObjectOfType<GameLink>();
    // A cast across from the interface to the component base; a null link stays null.
    return Handle<Component>(dynamic_cast<Component*>(link));
}

GameLink* GameLink::Of(const Handle<Component>& game) {
    return dynamic_cast<GameLink*>(game.Get());
}

}  // namespace gk
