// The end of the night: the dig advancing layer by layer to the bomb, the blast judged, the
// escape through the blown-open tunnel and the cave-in that brings the roof down, the strike of a
// kill scare, the camera's shake and freeze. The end screens and the ways out of the scene are in
// GameEndScreens.
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/links/VibrationLink.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"

namespace gk {

std::string_view EndReasonName(EndReason reason) {
    switch (reason) {
        case EndReason::none:
            return "none";
        case EndReason::escaped:
            return "escaped";
        case EndReason::bomb:
            return "bomb";
        case EndReason::bombNotSet:
            return "bombNotSet";
        case EndReason::scared:
            return "scared";
    }
    return "none";
}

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
    // The clock is stopped when the night ends, so its blast comes once; were it to come again
    // the verdict stands.
    if (!effectOnly && isEnd) return;
    BombControllerLink* bomb = bombController.Get();
    const bool isSet = bomb && bomb->isSet;
    const bool tooClose = isSet && currentRoom == Rooms::dig && mainCamera &&
                          glm::length(mainCamera->Position() - bomb->GetTransform().Position()) <
                              bomb->bombKillDistance;
    if (tooClose || !isSet || effectOnly) {
        if (!effectOnly) {
            SetEnd();
            endReason = isSet ? EndReason::bomb : EndReason::bombNotSet;
            if (playerPrefs) playerPrefs->SetDieNight(true);
        }
        StartRoutine("AvalancheEndUpdate", AvalancheEndUpdate(effectOnly));
        return;
    }

    // The way out: the intact tunnel gives way to the blown-open one.
    cameraShakeRoutine = StartRoutine(CameraShakeUpdate(2.0f, 0.02f, false, true));
    isWin = true;
    SetEnd();
    endReason = EndReason::escaped;
    if (tunnelTransform && tunnelExplodedTransform) {
        tunnelTransform->SetPosition(tunnelExplodedTransform->Position());
        tunnelExplodedTransform->SetPosition(glm::vec3(0.0f));
    }
    SetActiveIf(escapeTorch, true);
    if (bomb) bomb->Stop();
    if (blockController) blockController->ClearBlocks();
    if (cameraTransitions) cameraTransitions->SetEndDigPoints();
    SetDigRedWarning(true, false);
}

Routine Game::AvalancheEndUpdate(bool effectOnly) {
    const bool inTunnel = IsTunnelRoom(currentRoom);
    cameraShakeRoutine = StartRoutine(CameraShakeUpdate(2.0f, 0.02f, inTunnel, false));
    if (cameraTransitions) cameraTransitions->isActive = false;
    if (avalancheAudio) avalancheAudio->Play();
    if (!effectOnly) {
        SetFader(true, 1.5f, 1.5f, glm::vec3(0.0f));
        StopRoutine(kScreenRoutine);
        SetGUI(Rooms::none, true);
        CrossFadeAlphaCanvasGroup(mainGUI.Get(), 1.0f, 0.0f, 0.5f, true, true, true);
    }
    if (!mainCamera) co_return;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 p = mainCamera->Position() - up;
    if (inTunnel) SetActiveIf(avalancheGroundUp, true);
    for (const Handle<SceneObject>& ground : avalancheGround) {
        if (!ground) continue;
        ground->GetTransform().SetParent(nullptr, true);
        ground->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ground->SetActive(true);
    }
    // The camera comes to rest a head's height above whatever lies below it.
    if (PhysicsWorld* physics = GetEngine().GetSystem<PhysicsWorld>()) {
        if (auto hit = physics->Raycast(mainCamera->Position(), -up, 100.0f, kAllLayers))
            p = hit->point + up;
    }
    StartRoutine("DeathCameraUpdate", DeathCameraUpdate(p));

    // The roof comes down round the camera, rock after rock.
    Random& random = GetEngine().random;
    while (!avalancheBlocks.empty()) {
        const auto index =
            static_cast<size_t>(random.Range(0, static_cast<int>(avalancheBlocks.size())));
        if (Transform* rock = avalancheBlocks[index].Get(); rock && mainCamera) {
            const Transform& camera = *mainCamera;
            glm::vec3 at = camera.Position() + up * random.Range(3.5f, 4.15f);
            at += camera.Forward() * random.Range(0.5f, 3.35f);
            at += camera.Right() * random.Range(-1.5f, 1.5f);
            rock->SetPosition(at);
            if (auto* body = rock->GetGameObject().GetComponent<Rigidbody>())
                body->isKinematic = false;
        }
        avalancheBlocks.erase(avalancheBlocks.begin() + static_cast<std::ptrdiff_t>(index));
        co_await WaitForSeconds(random.Range(0.05f, 0.15f));
    }
    if (!effectOnly) SetGUI(Rooms::gameover, true);
}

Routine Game::DeathCameraUpdate(glm::vec3 p) {
    for (float t = 0.0f;;) {
        t += GetEngine().time.DeltaTime();
        if (mainCamera) mainCamera->SetPosition(Lerp(mainCamera->Position(), p, 0.15f));
        if (t >= 2.0f) break;
        co_await NextFrame();
    }
    if (mainCamera) {
        if (auto* box = mainCamera->GetGameObject().GetComponent<BoxCollider>())
            box->SetEnabled(true);
    }
}

void Game::Escape() {
    if (playerPrefs && playerPrefs->CurrentNight() == 4)
        SetFader(true, 1.0f, 2.0f, glm::vec3(1.0f));
    SetGUI(Rooms::none, true);
    if (cameraShakeRoutine.IsRunning()) StopRoutine(cameraShakeRoutine);
    StartRoutine("DebrisFall", DebrisFall());
}

Routine Game::DebrisFall() {
    Random& random = GetEngine().random;
    while (!debris.empty()) {
        const auto index = static_cast<size_t>(random.Range(0, static_cast<int>(debris.size())));
        Rigidbody* rock = debris[index].Get();
        if (rock && rock->isKinematic) {
            rock->isKinematic = false;
            const glm::vec3 down = -rock->GetTransform().Up();
            rock->AddForce(down * random.Range(0.0f, 1.0f));
            rock->AddTorque(down * random.Range(0.0f, 1.0f));
            co_await WaitForSeconds(random.Range(0.1f, 0.2f));
        } else {
            co_await NextFrame();
        }
    }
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
    endReason = EndReason::scared;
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
    if (isVictoryRecorded) return;
    isVictoryRecorded = true;
    if (playerPrefs) playerPrefs->SetVictoryNight();
    SetGUI(Rooms::victory, true);
}

}  // namespace gk
