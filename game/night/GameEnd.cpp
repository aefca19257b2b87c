// The end of the night: the dig advancing layer by layer to the bomb, the strike of a kill scare,
// the camera's shake and freeze, and the game-over screen they lead to.
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "game/links/VibrationLink.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"

namespace gk {

void Game::DestroyedBlocks() {
    auto advanceCamera = [this] {
        if (!cameraTransitions) return;
        cameraTransitions->isInTransition = true;
        cameraTransitions->targetDigPoint += 1;
    };
    if (blockController &&
        blockController->currentBlockProgress >= blockController->targetBlockProgress) {
        advanceCamera();
        HideDigHint();
        if (pickAxe) pickAxe->SetActive(false);
        if (bombController) {
            bombController->SetActive(true);
            bombController->SetBomb();
        }
        SetDigRedWarning(false, true);
        return;
    }
    if (blockController) {
        blockController->ResetActiveStates();
        blockController->isActive = true;
    }
    advanceCamera();
}

void Game::BombExploded(bool effectOnly) {
    // The blast's verdict, the escape and the cave-in join with the rest of the end of the night.
    (void)effectOnly;
}

void Game::SetEnd() {
    isEnd = true;
    if (pickAxe) pickAxe->SetActive(false);
    if (monsterController) monsterController->SetActive(false);
    if (bombController) bombController->Stop();
    if (!isWin) StopRoutine(kScreenRoutine);
    if (isAddingFuel) OnReleaseAddTorchFuel();
    if (isEngineRunning) ReleaseEngine();
}

void Game::Scared(bool keepCameraTransitions) {
    if (isEnd) return;
    SetEnd();
    VibrationLink::Vibrate(GetEngine().scene);  // the strike is felt
    if (cameraTransitions) cameraTransitions->isActive = keepCameraTransitions;
    SetGUI(Rooms::none, true);
    CrossFadeAlphaCanvasGroup(mainGUI.Get(), 1.0f, 0.0f, 0.5f, true, true, true);
    if (playerPrefs) playerPrefs->SetDieNight(false);
}

void Game::KillScareEnded() {
    SetGUI(Rooms::gameover, true);
}

void Game::CameraDeadEnd() {
    SetGUI(Rooms::gameover, true);
}

void Game::FreezeCamera() {
    if (cameraTransitions) cameraTransitions->isActive = false;
}

void Game::SetAvalancheGround() {
    for (const Handle<SceneObject>& ground : avalancheGround) {
        if (!ground || ground->name != "AvalancheGrounds") continue;
        ground->GetTransform().SetParent(nullptr, true);
        ground->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ground->SetActive(true);
    }
}

void Game::CameraShake(float shakeInt, float decrease, bool constraintX, bool restore) {
    cameraShakeRoutine = StartRoutine(CameraShakeUpdate(shakeInt, decrease, constraintX, restore));
}

Routine Game::CameraShakeUpdate(float shakeInt, float decrease, bool constraintX, bool restore) {
    if (!mainCamera) co_return;
    const glm::quat remembered = mainCamera->LocalRotation();
    const double limit = GetEngine().time.GameTimeExact() + 10.0;
    Random& random = GetEngine().random;
    while (mainCamera) {
        if (shakeInt >= 0.0f) {
            shakeInt -= decrease;
            const glm::vec3 e = mainCamera->LocalEulerAngles();
            float x = e.x + random.Range(-shakeInt, shakeInt);
            if (constraintX && x > 0.0f && x < 20.0f) x = 0.0f;
            const float y = e.y + random.Range(-shakeInt, shakeInt);
            mainCamera->SetLocalRotation(Euler(x, y, e.z));
        } else if (!restore) {
            co_return;
        }
        if (restore) {
            mainCamera->SetLocalRotation(Slerp(mainCamera->LocalRotation(), remembered, 0.05f));
            if (GetEngine().time.GameTimeExact() > limit) co_return;
        }
        co_await NextFrame();
    }
}

void Game::CameraVictoryEnd() {
    // The win is recorded and the victory screen shown with the rest of the end of the night.
}

}  // namespace gk
