/*
 * Ties the stored crash mark, the progress record and the reminders to the app's lifecycle.
 * Whichever of Awake and a resume comes first runs ApplicationStarted, and appStarted keeps the
 * other from repeating it. Pausing and quitting share GoingAway, which writes its entries before
 * the record is saved and schedules the reminders last.
 */
#include "game/shell/GamePreferences.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "game/progress/PlayerPreferences.h"
#include "game/shell/Notifications.h"

namespace gk {
namespace {

struct ReminderRow {
    int32_t id;
    int64_t delay;  // seconds
    const char* term;
};

// The delays are 2, 5 and 10 days: 172800 / 86400 = 2, 432000 / 86400 = 5 and 864000 / 86400 = 10.
constexpr std::array<ReminderRow, 3> kReminders = {{
    {1, 172800, "notif1"},
    {2, 432000, "notif2"},
    {3, 864000, "notif3"},
}};

}  // namespace

void GamePreferences::Awake() {
    // A later object leaves the registration alone while the first still lives.
    if (!_instance) _instance = this;
    GetEngine().DontDestroyOnLoad(GetGameObject());
    GetEngine().time.SetTargetFrameRate(kTargetFrameRate);
    if (!appStarted) ApplicationStarted();
}

void GamePreferences::OnDestroy() {
    // Only the registered object clears the handle, so destroying a duplicate keeps the first one
    // reachable.
    if (_instance.Get() == this) _instance = nullptr;
}

void GamePreferences::ApplicationStarted() {
    appStarted = true;
    if (playerPrefs == nullptr) {
        if (SceneObject* tagged = GetEngine().scene.FindWithTag(PlayerPreferences::kTag)) {
            playerPrefs = tagged->GetComponent<PlayerPreferences>();
        }
    }
    SetCrash(true);
}

void GamePreferences::SetCrash(bool value) {
    PreferenceStore* store = PlayerPreferences::GetPreferenceStore();
    if (store == nullptr) return;
    // Flushed at once, because a run that dies without warning gets no later chance to store its
    // mark.
    store->SetInt("Crashed", value ? 1 : 0);
    (void)store->Flush();
}

void GamePreferences::OnApplicationPause(bool paused) {
    if (paused) {
        GoingAway();
    } else if (!appStarted) {
        ApplicationStarted();
    }
}

void GamePreferences::OnApplicationQuit() {
    GoingAway();
}

void GamePreferences::GoingAway() {
    // The crash mark, the time and the record reach storage in one transaction (the record's
    // flush): a cut leaves all three as they were or all three new, never a run marked as closed
    // whose record was not saved.
    if (PreferenceStore* store = PlayerPreferences::GetPreferenceStore())
        store->SetInt("Crashed", 0);
    // Rounded down to whole seconds, so the stored text is a plain integer.
    const auto now = static_cast<int64_t>(std::floor(GetEngine().GetPlatform().WallClock()));
    PlayerPreferences::SetStringValue("lastPlayedTimestamp", std::to_string(now));
    if (playerPrefs) {
        // Without a record object nothing else would flush the two entries set above, hence the
        // direct flush in the other branch.
        playerPrefs->SavePrefs();
    } else if (PreferenceStore* store = PlayerPreferences::GetPreferenceStore()) {
        (void)store->Flush();
    }
    CreateNotifications();
}

void GamePreferences::CreateNotifications() {
    const Color32 red{255, 68, 68, 255};
    const Notifications::Changes changes;  // the three reminders kept in one go
    for (const ReminderRow& row : kReminders) {
        const std::string text = Localization::Instance().Translate(row.term);
        Notifications::ScheduleLocalNotificationAndroid(row.id, row.delay, "Gloamkeep", text, red,
                                                        true, true, true, "app_icon");
    }
}

}  // namespace gk
