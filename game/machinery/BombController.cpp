/*
 * Runs the bomb's countdown, its blinking display and its movement between its starting place, the
 * camera and the rock face. Start launches two routines that share bombTimer: UpdateTime counts it
 * down and explodes at zero, UpdateTimeText writes it out twice a second. Update eases the bomb
 * toward the camera pivot or its starting place after SetActive, until SetBomb raises isSet and
 * SetBombUpdate takes over the movement.
 */
#include "game/machinery/BombController.h"

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/links/CaptionLink.h"
#include "game/links/VibrationLink.h"

namespace gk {

void BombController::Start() {
    myTransform = &GetTransform();
    originalPosition = myTransform->Position();
    originalRotation = myTransform->Rotation();
    game = NightLink::Find(GetEngine().scene);
    StartRoutine("UpdateTime", UpdateTime());
    StartRoutine("UpdateTimeText", UpdateTimeText());
}

// The clock stands while the night is paused or not running.
bool BombController::IsHeld() const {
    // With no night found the bomb is held as well, so neither routine counts or writes.
    return !game || game->IsPaused() || !game->IsGame();
}

Routine BombController::UpdateTime() {
    while (true) {
        if (IsHeld()) {
            co_await NextFrame();
            continue;
        }
        if (bombTimer <= 0) {
            Explode(false);
            co_return;
        }
        // Taken off before the wait, so the first second goes at once: from 3 the timer reads 2, 1
        // and 0 at seconds 0, 1 and 2, and the blast comes at second 3.
        bombTimer -= 1;
        if (tickAudio) tickAudio->Play();
        if (bombTimer == kLastSecondsCaption)
            CaptionLink::Show(GetEngine().scene, Caption::BombLastSeconds);
        co_await WaitForSeconds(1.0f);
    }
}

Routine BombController::UpdateTimeText() {
    while (true) {
        if (IsHeld()) {
            co_await NextFrame();
            continue;
        }
        const int t = bombTimer;
        // At t = 3725 this is 62 - 60, so m is 2 and s is 5; whole hours are dropped.
        const int m = t / 60 - t / 3600 * 60;  // the minutes within the hour
        const int s = t % 60;
        const std::string minutesTens = m < 10 ? zero : std::to_string(m / 10);
        const std::string minutesUnits = std::to_string(m % 10);
        const std::string secondsTens = s < 10 ? zero : std::to_string(s / 10);
        const std::string secondsUnits = std::to_string(s % 10);
        const std::string& separator = isShowingComma ? space : comma;
        if (myTextMinF) myTextMinF->text = minutesTens;
        if (myTextMinS) myTextMinS->text = minutesUnits;
        if (myTextSecF) myTextSecF->text = secondsTens;
        if (myTextSecS) myTextSecS->text = secondsUnits;
        if (myTextSeparator) myTextSeparator->text = separator;
        if (game)
            game->UpdateBombTimerLabel(minutesTens + minutesUnits + separator + secondsTens +
                                       secondsUnits);
        isShowingComma = !isShowingComma;
        // Checked after the write, so the final zero reading is shown before the routine ends.
        if (bombTimer == 0) co_return;
        co_await WaitForSeconds(0.5f);
    }
}

void BombController::Update() {
    // The easing runs for three seconds after SetActive resets lerpTimer. Each frame covers 15% of
    // what is left, so a gap of 1 becomes 0.85, then 0.7225.
    if ((game && game->IsPaused()) || isSet || lerpTimer >= 3.0f) return;
    lerpTimer += GetEngine().time.DeltaTime();
    Transform& transform = GetTransform();
    if (isActive) {
        transform.SetLocalPosition(Lerp(transform.LocalPosition(), glm::vec3(0.0f), 0.15f));
        transform.SetLocalRotation(
            Slerp(transform.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.15f));
    } else {
        transform.SetPosition(Lerp(transform.Position(), originalPosition, 0.15f));
        transform.SetRotation(Slerp(transform.Rotation(), originalRotation, 0.15f));
    }
}

void BombController::SetActive(bool state) {
    isActive = state;
    lerpTimer = 0.0f;
    // Once set, the bomb keeps its parent and display; only the flag and the timer change.
    if (isSet) return;
    if (state) {
        GetTransform().SetParent(cameraPivot.Get(), true);
    } else {
        GetTransform().SetParent(nullptr, true);
    }
    SetDisplayRenderer(state);
}

void BombController::SetBomb() {
    isSet = true;
    GetTransform().SetParent(nullptr, true);
    glm::vec3 centre = GetTransform().Position();
    if (const Camera* camera = Camera::Main(GetEngine())) {
        const glm::ivec2 size = camera->PixelSize();
        centre = camera->ScreenToWorldPoint(
            {static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f, 0.0f});
    }
    const NightLink* night = game.Get();
    const BlockControllerLink* blocks = night ? night->GetBlockController() : nullptr;
    // Slot 0's stored position moves with each replacement, so the bomb goes to the depth of the
    // current face; without a rock face it takes the centre's own z.
    const float depth = blocks ? blocks->BlockPositions()[0].z : centre.z;
    bombSetPosition = {centre.x, centre.y + 0.75f, depth};
    StartRoutine("SetBombUpdate", SetBombUpdate());
}

Routine BombController::SetBombUpdate() {
    Transform& transform = GetTransform();
    const glm::quat rotation = Euler(bombSetRotation);
    float t = 0.0f;
    while (t < 3.0f) {
        if (game && game->IsPaused()) {
            co_await NextFrame();
            continue;
        }
        transform.SetPosition(Lerp(transform.Position(), bombSetPosition, 0.15f));
        transform.SetRotation(Slerp(transform.Rotation(), rotation, 0.15f));
        t += GetEngine().time.DeltaTime();
        co_await NextFrame();
    }
}

// Leaves the routines running: UpdateTime returns by itself after this call, and Stop ends them
// for other callers.
void BombController::Explode(bool effectOnly) {
    if (game) game->BombExploded(effectOnly);
    if (bombExplosion)
        GetEngine().Instantiate(bombExplosion, GetTransform().Position(),
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (myAudio) myAudio->Play();
    VibrationLink::Vibrate(GetEngine().scene);  // the blast is felt
    isActive = false;
    SetDisplayRenderer(false);
    for (const Handle<MeshRenderer>& renderer : myRenderers) {
        if (renderer) renderer->SetEnabled(false);
    }
}

// Also cuts short a SetBombUpdate under way. The clock does not resume afterwards, as its routines
// are launched only in Start.
void BombController::Stop() {
    isActive = false;
    StopAllRoutines();
}

void BombController::SetDisplayRenderer(bool state) {
    for (const Handle<TextMesh>& text :
         {myTextMinF, myTextMinS, myTextSecF, myTextSecS, myTextSeparator}) {
        if (text) text->SetEnabled(state);
    }
}

}  // namespace gk
