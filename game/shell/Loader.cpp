/*
 * Brings up the games service, then runs the menu load as a coroutine. Start launches LoadMenu,
 * which calls StartServices before its first wait, so sign-in proceeds while the scene loads. The
 * sign-in result arrives separately in OnAuthenticated, and the load never depends on it.
 */
#include "game/shell/Loader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/progress/GamesService.h"
#include "game/progress/PlayerPreferences.h"
#include "game/shell/Notifications.h"

namespace gk {

void Loader::Awake() {
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void Loader::Start() {
    StartRoutine(LoadMenu());
}

void Loader::OnAuthenticated(bool success) {
    if (!success) {
        Log::Info("Failed to authenticate");
        return;
    }
    Log::Info("Autenthicated");
    if (PlayerPreferences* prefs = PlayerPreferences::Instance()) {
        prefs->isAutenthicated = true;
        prefs->CheckAllAchievements();
    }
}

void Loader::StartServices() {
    if (GamesService* service = GamesService::Installed()) {
        service->SetDebugLogging(false);
        service->Activate();
    }
    Notifications::ClearLocalNotifications();
    // Looked up after Activate, which can make the installed service the current one; with no
    // current service the sign-in counts as failed.
    if (GamesService* service = GamesService::Current()) {
        service->Authenticate(&Loader::OnAuthenticated);
    } else {
        OnAuthenticated(false);
    }
}

Routine Loader::LoadMenu() {
    StartServices();
    co_await WaitForSeconds(kFirstWait);

    Engine& engine = GetEngine();
    std::shared_ptr<AsyncOperation> menu = engine.scenes.LoadSceneAsync(kMenuScene);
    menu->allowSceneActivation = false;
    float timer = 0.0f;
    for (bool firstPass = true;; firstPass = false) {
        // The comparison is strict: with a DeltaTime of 0.5 the sixth check sees 2.5 and waits,
        // and the seventh sees 3.0 and lets the scene in.
        if (!firstPass && menu->progress >= 0.9f && timer > kShowTime) {
            menu->allowSceneActivation = true;
            co_return;
        }
        if (menu->isDone) co_return;
        timer += engine.time.DeltaTime();
        co_await EndOfFrame();
    }
}

}  // namespace gk
