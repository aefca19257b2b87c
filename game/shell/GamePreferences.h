#pragma once
// GamePreferences: the app-lifetime object that reacts to the app's lifecycle. At creation it
// sets the frame rate and marks the run with the plain store entry "Crashed" = 1; when the app
// goes to the background or closes it writes "Crashed" = 0, the time as "lastPlayedTimestamp",
// saves the whole progress record and schedules the three reminders.

#include "engine/core/Component.h"

namespace gk {

class PlayerPreferences;

class GamePreferences : public Component {
public:
    static constexpr int kTargetFrameRate = 30;

    bool didPressRetry = false;
    bool appStarted = false;
    Handle<PlayerPreferences> playerPrefs;  // survives every load, as this object does

    // The first GamePreferences created; never searches.
    [[nodiscard]] static GamePreferences* Instance() { return _instance.Get(); }
    // A new engine (tests): forget the registered one.
    static void Forget() { _instance = nullptr; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void ApplicationStarted();
    void SetCrash(bool value);
    void CreateNotifications();

private:
    void GoingAway();

    // A handle, so that one destroyed with its engine reads null.
    static inline Handle<GamePreferences> _instance;
};

}  // namespace gk
