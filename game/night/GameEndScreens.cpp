// The end screens and the ways out of the night: the game-over screen with the night lost, the
// victory screen with the night number rolling on (or, after the fifth night, the last night's
// picture), retry through the reward gate, continue to the next night or the menu.
#include <string>

#include "engine/core/Engine.h"
#include "game/night/Game.h"
#include "game/presentation/MoveUIObject.h"
#include "game/shell/AdsController.h"
#include "game/shell/GamePreferences.h"

namespace gk {
namespace {

void EnableMove(const Handle<Text>& text) {
    if (!text) return;
    if (auto* move = text->GetComponent<MoveUIObject>()) move->SetEnabled(true);
}

void Activate(SceneObject* object) {
    if (object) object->SetActive(true);
}

}  // namespace

Routine Game::GameOverScreen() {
    CrossFadeAlphaCanvasGroup(gameOverGUI.Get(), 0.0f, 1.0f, 0.35f, true, true, false);
    const int night = playerPrefs ? playerPrefs->CurrentNight() : 0;
    if (escape) {
        if (auto* label = escape->GetComponent<LocalizedText>())
            label->SetParameterValue("NUMBER", std::to_string(night + 1));
    }
    co_return;
}

Routine Game::VictoryScreen() {
    for (int id = 1; id <= 4; ++id) {
        if (TorchLink* torch = TorchOf(id)) torch->TurnOff(false);
    }
    // SetVictoryNight has counted the night won: CurrentNight is the number of the night just
    // survived, counted from 1.
    const int night = playerPrefs ? playerPrefs->CurrentNight() : 1;
    if (night < 5) {
        SetFader(true, 0.35f, 0.0f, glm::vec3(0.0f));
        if (escapeNumber) escapeNumber->text = std::to_string(night);
        if (escapeNumberNext) escapeNumberNext->text = std::to_string(night + 1);
        CrossFadeAlphaCanvasGroup(victoryGUI.Get(), 0.0f, 1.0f, 0.35f, true, true, false);
        co_await WaitForSeconds(1.5f);
        // The number rolls on to the next night's.
        EnableMove(escapeNumber);
        Activate(escapeNum1 ? &escapeNum1->GetGameObject() : nullptr);
        Activate(escapeNum2 ? &escapeNum2->GetGameObject() : nullptr);
        Activate(escapeNumberNext ? &escapeNumberNext->GetGameObject() : nullptr);
        EnableMove(escapeNumberNext);
        co_return;
    }
    // The last night: its picture over the white, then the way out into the morning.
    CanvasGroup* picture = victoryImage ? victoryImage->GetComponent<CanvasGroup>() : nullptr;
    CrossFadeAlphaCanvasGroup(picture, 0.0f, 1.0f, 1.0f, true, true, false);
    co_await WaitForSeconds(2.5f);
    SetFader(true, 0.35f, 0.0f, glm::vec3(0.0f));
    co_await WaitForSeconds(0.5f);
    picture = victoryImage ? victoryImage->GetComponent<CanvasGroup>() : nullptr;
    CrossFadeAlphaCanvasGroup(picture, 1.0f, 0.0f, 1.0f, true, true, true);
    if (victoryGUI) {
        Transform& screen = victoryGUI->GetTransform();
        if (Transform* escaped = screen.Find("Escape")) escaped->GetGameObject().SetActive(false);
        if (Transform* free = screen.Find("Victory")) free->GetGameObject().SetActive(true);
    }
    CrossFadeAlphaCanvasGroup(victoryGUI.Get(), 0.0f, 1.0f, 0.35f, true, true, false);
}

void Game::OnClickButtonRetry() {
    GetEngine().time.SetTimeScale(1.0f);
    const Handle<Game> self(this);
    AdsController::OnVideoStarted = [self] {
        if (self) self->onVideoAdStarted();
    };
    AdsController::OnVideoWatched = nullptr;
    AdsController::OnVideoEnded = [self] {
        if (self) self->onVideoAdEnded();
    };
    if (AdsController* ads = AdsController::Instance()) {
        ads->ShowRewardedAd(false, [self](bool success) {
            if (self) self->OnRetryAD(success);
        });
    } else {
        // No reward gate in this scene: granted at once, as the gate would.
        onVideoAdEnded();
        OnRetryAD(true);
    }
}

void Game::onVideoAdEnded() {
    isPaused = false;
}

void Game::OnRetryAD(bool success) {
    (void)success;  // a retry is granted either way
    if (GamePreferences* preferences = GamePreferences::Instance())
        preferences->didPressRetry = true;
    GetEngine().scenes.LoadScene(2);
}

void Game::OnClickButtonContinue() {
    GetEngine().time.SetTimeScale(1.0f);
    const int night = playerPrefs ? playerPrefs->CurrentNight() : 0;
    GetEngine().scenes.LoadScene(night <= 4 ? 2 : 1);
}

}  // namespace gk
