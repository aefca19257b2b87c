// The night's input: taps and clicks on the world through the main camera (the tunnel mouths in
// the hub, the engine's start button in the vent room, the blocks at the dig face) and the back
// key.
#include <charconv>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/night/Game.h"

namespace gk {

// Gives the world object under a screen point, or null when the interface lies over that point,
// when there is no main camera or physics world, or when the ray meets nothing within 1000 units.
// Callers in both input managers treat null as a tap on nothing.
SceneObject* Game::TappableAt(glm::vec2 screenPoint) const {
    // A touch on the interface is the interface's: it does not reach through to the mine.
    if (RaycastTop(GetEngine().scene, screenPoint)) return nullptr;
    Camera* camera = Camera::Main(GetEngine());
    PhysicsWorld* physics = GetEngine().GetSystem<PhysicsWorld>();
    if (!camera || !physics) return nullptr;
    auto hit = physics->Raycast(camera->ScreenPointToRay(screenPoint), 1000.0f,
                                LayerMask(SceneObject::kTappableLayer));
    return hit ? hit->object : nullptr;
}

// The tunnel mouths are told apart by object name, which must be a number and nothing else. "3"
// opens the third tunnel; "0", "5" or a word falls through to the default and does nothing.
void Game::OpenTunnelByName(const std::string& name) {
    int number = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // For "3b" from_chars reports no error and leaves 3 in number, stopping at the b. The test on
    // end catches that case, so a name that merely starts with a digit opens nothing.
    if (error != std::errc() || end != name.data() + name.size()) number = 0;
    switch (number) {
        case 1:
            OnClickButtonTunnel1();
            break;
        case 2:
            OnClickButtonTunnel2();
            break;
        case 3:
            OnClickButtonTunnel3();
            break;
        case 4:
            OnClickButtonTunnel4();
            break;
        default:
            break;
    }
}

// The caller must have checked pickAxe, since it is used here without a test. The object hit may
// be a child of the block, hence the search through its parents.
void Game::HitBlock(SceneObject& hit) {
    BlockLink* block = hit.GetComponentInParent<BlockLink>();
    if (!block || !blockController || !blockController->IsBlockActive(*block)) return;
    pickAxe->HitBlock(*block);
    // Progress is read after the swing, so it includes whatever this hit has changed. HideDigHint
    // ignores repeated calls, so several hits at 7 do no harm.
    if (blockController->currentBlockProgress == 7) HideDigHint();
}

void Game::TouchManager() {
    const Input& input = GetEngine().input;
    const bool camera = Camera::Main(GetEngine()) != nullptr;
    if (camera && currentRoom == Rooms::dig && pickAxe && pickAxe->IsReadyToHit()) {
        for (const Touch& touch : input.Touches()) {
            SceneObject* hit = TappableAt(touch.position);
            if (!hit) continue;
            HitBlock(*hit);
            // The first touch that meets a tappable object uses up this frame's swing, even if
            // HitBlock then refuses the block.
            break;
        }
    }
    if (currentRoom == Rooms::vent && !isEnd) {
        for (const Touch& touch : input.Touches()) {
            const bool down = touch.phase == TouchPhase::Began ||
                              touch.phase == TouchPhase::Moved ||
                              touch.phase == TouchPhase::Stationary;
            if (down && camera && TappableAt(touch.position)) {
                OnPressStartEngineButton();
                break;
            }
        }
        // The crank is let go when no finger is left on the screen. A finger that slides off the
        // button therefore keeps isStartingEngine set.
        if (input.TouchCount() == 0 && isStartingEngine) ReleaseEngine();
    }
    if (camera && currentRoom == Rooms::tunnels && !isEnd) {
        for (const Touch& touch : input.Touches()) {
            // A finger held down from an earlier frame is skipped, so one tap opens one tunnel.
            if (touch.phase != TouchPhase::Began) continue;
            if (SceneObject* hit = TappableAt(touch.position)) {
                OpenTunnelByName(hit->name);
                break;
            }
        }
    }
    if (input.GetBackKey()) {
        if (currentRoom == Rooms::tunnels)
            OnClickButtonPause();
        else if (IsTunnelRoom(currentRoom) || currentRoom == Rooms::vent ||
                 currentRoom == Rooms::dig)
            OnClickButtonTunnelsRoom();
        if (extraRoom == Rooms::help) OnClickButtonBackHelp();
    }
}

// The one-pointer counterpart of TouchManager: digging and cranking follow the held button, while
// a tunnel opens on the press itself.
void Game::MouseManager() {
    const Input& input = GetEngine().input;
    const glm::vec2 at = input.MousePosition();
    if (currentRoom == Rooms::dig && input.GetMouseButton() && pickAxe && pickAxe->IsReadyToHit()) {
        if (SceneObject* hit = TappableAt(at)) HitBlock(*hit);
    }
    if (currentRoom == Rooms::vent && !isEnd) {
        if (input.GetMouseButton()) {
            if (TappableAt(at)) OnPressStartEngineButton();
        } else if (isStartingEngine) {
            ReleaseEngine();
        }
    }
    if (currentRoom == Rooms::tunnels && !isEnd && input.GetMouseButtonDown()) {
        if (SceneObject* hit = TappableAt(at)) OpenTunnelByName(hit->name);
    }
}

}  // namespace gk
