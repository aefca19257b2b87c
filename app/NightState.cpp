/*
 * Reports the running night on a state line, and finds the point on the screen where a script can
 * tap an object by name. The report reads the Game instance and what it links to, then goes
 * through the scene for scares and eyes. For a tap, the best object of that name is chosen first,
 * then its centre is projected through the main camera; failure comes back as a text that gives
 * the reason.
 */
#include "app/NightState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/machinery/BlockController.h"
#include "game/night/Game.h"
#include "game/threats/Eyes.h"
#include "game/threats/Monster.h"
#include "game/threats/Scare.h"

namespace gk {

void WriteNightFields(JsonWriter& json) {
    const Game* game = Game::Instance();
    // Without a night the fields are absent, not zero.
    if (!game) return;
    json.Value("room", RoomName(game->currentRoom));
    json.Value("extraRoom", RoomName(game->extraRoom));
    json.Value("isGame", game->isGame);
    json.Value("isPaused", game->isPaused);
    json.Value("isEnd", game->isEnd);
    json.Value("isWin", game->isWin);
    json.Value("oxygen", game->currentOxygen);
    json.Value("power", game->currentPower);
    json.Value("fanPower", game->currentFanPower);
    json.Value("isEngineOverloaded", game->isEngineOverloaded);
    json.Value("fuelStock", game->currentFuel);
    json.BeginArray("torches");
    for (int id = 1; id <= 4; ++id) {
        json.BeginObject();
        // A missing torch still leaves an empty object, so the entry at index 2 is always torch 3.
        if (const TorchLink* torch = game->TorchOf(id)) {
            json.Value("fuel", torch->GetFuel());
            json.Value("capacity", torch->fuelCapacity);
            // Burning: fuel in the flame and not blown out (a torch out of sight still burns). The
            // fuel still flowing in never quite reaches nothing, so it does not count.
            json.Value("lit", torch->fuel > 0.0f && !torch->IsWinded());
        }
        json.EndObject();
    }
    json.EndArray();
    // The saved night counts from 0: 2 is written as 3. A written 0 means there are no
    // preferences.
    json.Value("night", game->playerPrefs ? game->playerPrefs->CurrentNight() + 1 : 0);
    json.Value("scenery", game->roomIndex);
    // The cast also gives null when there is no controller, and then the block fields are left
    // out.
    if (const auto* face = dynamic_cast<const BlockController*>(game->blockController.Get())) {
        json.BeginArray("blocks");
        // The states, blocks and depths share the slot index. A slot without a block still gets
        // its "active" and "depth", which keeps the array's positions equal to the slots.
        for (size_t slot = 0; slot < face->activeBlocks.size(); ++slot) {
            json.BeginObject();
            json.Value("active", face->activeBlockStates[slot]);
            if (const Block* block = face->activeBlocks[slot].Get()) {
                json.Value("lives", block->currentLives);
                json.Value("cracks", block->CracksShown());
            }
            json.Value("depth", face->slotDepths[slot]);
            json.EndObject();
        }
        json.EndArray();
        json.Value("brokenBlocks", face->currentBlockProgress);
        json.Value("targetBlocks", face->targetBlockProgress);
    }
    if (const BombControllerLink* bomb = game->bombController.Get()) {
        json.Value("isBombSet", bomb->isSet);
        json.Value("bombTime", bomb->bombTimer);
    }
    json.Value("monsterMeter",
               game->monsterController ? game->monsterController->monsterMeter : 0.0f);
    // The scares made and not yet over, by their names, in the order they were made.
    const Scene& scene = game->GetEngine().scene;
    json.BeginArray("scares");
    for (const auto& object : scene.Objects()) {
        if (!object->ActiveInHierarchy() || object->IsDestroyRequested()) continue;
        const Monster* monster = object->GetComponent<Monster>();
        const Scare* scare = object->GetComponent<Scare>();
        // One test for both components, so an object that carries both is named once.
        if ((monster && monster->IsScaring()) || (scare && scare->IsScaring()))
            json.Element(std::string_view(object->name));
    }
    json.EndArray();
    int eyes = 0;
    for (const Eyes* pair : scene.FindObjectsOfType<Eyes>()) eyes += pair->IsShowing() ? 1 : 0;
    json.Value("eyes", eyes);
}

// Names need not be unique, so the active object a tap is likeliest to reach is chosen; null when
// there is none.
const SceneObject* FindScriptObject(const Engine& engine, std::string_view name) {
    // A tap can reach what lies on the tappable layer and has a collider there (a broken block
    // keeps its name while its pieces vanish, but no longer its collider).
    auto reach = [](const SceneObject& object) {
        const bool tappable = object.layer == SceneObject::kTappableLayer;
        // The layer outweighs the collider: 3 for both, 2 for the layer alone, 1 for a collider
        // alone, 0 for neither.
        return (tappable ? 2 : 0) + (object.GetComponent<Collider>() ? 1 : 0);
    };
    const SceneObject* found = nullptr;
    // Below the lowest score, so an object that scores 0 is still found when nothing better has
    // the name.
    int best = -1;
    for (const auto& object : engine.scene.Objects()) {
        if (object->name != name || !object->ActiveInHierarchy() || object->IsDestroyRequested())
            continue;
        const int score = reach(*object);
        // On equal scores the earlier object in the scene's list stays.
        if (score > best) {
            found = object.get();
            best = score;
        }
    }
    return found;
}

std::variant<glm::vec2, std::string> ObjectScreenPoint(Engine& engine, std::string_view name) {
    const SceneObject* found = FindScriptObject(engine, name);
    const std::string quoted = Quoted(name);
    if (!found) return "no active object named " + quoted;
    const Camera* camera = Camera::Main(engine);
    if (!camera) return "no main camera to see " + quoted + " through";
    const Transform& transform = found->GetTransform();
    // The object's own position serves when it has no collider. A collider's centre is local to
    // the object, so it has to go through the transform.
    glm::vec3 centre = transform.Position();
    if (const Collider* collider = found->GetComponent<Collider>())
        centre = transform.TransformPoint(collider->center);
    const glm::vec3 screen = camera->WorldToScreenPoint(centre);
    const glm::ivec2 size = camera->PixelSize();
    // Depth is tested as well, because a point behind the camera can still project to x and y
    // inside the picture. Points exactly on the edge count as visible. Whether something else
    // covers the object is not checked.
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f ||
        screen.x > static_cast<float>(size.x) || screen.y > static_cast<float>(size.y)) {
        return "object " + quoted + " is off screen";
    }
    return glm::vec2(screen.x, screen.y);
}

}  // namespace gk
