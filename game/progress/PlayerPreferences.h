#pragma once
// PlayerPreferences: the app-lifetime object that carries the player's progress from scene to
// scene: the night table, the night being played, the saved night, the result counters and the
// achievement bookkeeping. It lives on the loader's object tagged "PlayerPreferences", survives
// every scene load, and loads the saved record in its Awake.
//
// Store operations (PlayerPreferencesStore.cpp): typed reads and writes of entries whose key
// name and value text are both encrypted (AESKrypto) in the engine's preference store. They
// use no state of the object, so they are static and can be called before it exists.
//
// Reads: the key name is encrypted to find the entry. With a default, a stored text equal to the
// default (or no entry) gives the default, not decoded; otherwise the stored text is decrypted.
// Without a default, the stored text (empty when missing) is decrypted. The value text is then
// parsed for the type; a text that does not parse gives 0, false or 0.0.
// Decoding errors are not caught here: a stored text that is not Base64, not whole blocks or
// badly padded (and a missing entry read without a default) throws DecodeError to the caller.
//
// Writes replace the entry and do not flush; the record's save flushes once after every entry.
//
// The record (PlayerPreferences.cpp): LoadData reads 52 entries in a fixed order, SavePrefs
// writes 51 of them (not "lastPlayedTimestamp", which the app's background step writes), both
// then the entries beside the record (below, and the reduced-flashes setting, an entry of its own
// read in Awake and written whenever it changes), and SavePrefs flushes. A damaged entry (not
// Base64, not whole blocks, bad padding) does not stop the load: its field keeps the default, one
// line names the entry and what is wrong with it (never its stored text), and the load goes on
// with the next entry. The damaged text is left as it is in the store: SavePrefs does not write
// over it while the field still holds the default it was loaded with, so every undamaged entry is
// saved with its value and nothing readable is lost. Once the game changes that field (a new win, a
// new count) the new value is written over the damaged text, since it can never be read back
// anyway.
//
// Statistics and achievements (PlayerPreferencesAchievements.cpp): the night reports events;
// counting always happens, reports to the games service only while isAutenthicated, and what is
// earned while signed out waits in the ...ToUpdate counters, which are part of the record.
// A pending counter (the two death counters too) feeds a group of incremental achievements and
// comes down only by what every achievement of the group has had confirmed, never when reports
// are sent. Each achievement is sent only the events it has neither had confirmed
// (pendingReported) nor has in an unanswered report (pendingInFlight); one that takes no more
// reports this run (flagged, or at its cap) counts as having had them all. So a report that
// fails (also inside the call) or is unanswered when the app closes keeps its events, and no
// achievement is sent the same events twice. pendingReported is saved beside the record, as
// "pendingReported" and the achievement's index, only while above 0. An answer that arrives while
// the app is away saves the record at once: the save made on going away still counts its events
// as pending, and an app ended while away would send them again.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/progress/Achievements.h"
#include "game/progress/NightSettings.h"
#include "game/progress/SecuredInt.h"
#include "game/progress/SingletonBehaviour.h"

namespace gk {

class PreferenceStore;

class PlayerPreferences : public SingletonBehaviour<PlayerPreferences> {
public:
    static constexpr const char* kTag = "PlayerPreferences";
    static constexpr int kNightCount = 5;
    static constexpr int64_t kUnfriendedSeconds = 864000;  // 10 days away

    // Fields in declaration order (the record's entries are named after them).
    std::array<NightSettings, kNightCount> NightsSettings{};
    bool isAutenthicated = false;
    bool scareInfo = true;
    SecuredInt currentNight = 0;
    SecuredInt savedProgress = 0;
    bool isFirstStart = false;
    bool isRated = false;
    SecuredInt winCount = 0;
    SecuredInt deathCount = 0;
    SecuredInt deathCountBomb = 0;  // not stored
    SecuredInt escape1wins = 0, escape1deaths = 0, escape2wins = 0, escape2deaths = 0,
               escape3wins = 0, escape3deaths = 0, escape4wins = 0, escape4deaths = 0,
               escape5wins = 0, escape5deaths = 0;
    SecuredInt greenPeace = 0, greenPeaceToUpdate = 0;
    SecuredInt hospital = 0, hospitalToUpdate = 0;
    SecuredInt brokenBlocks = 0, brokenBlocksToUpdate = 0;
    SecuredInt fireman = 0, firemanToUpdate = 0;
    SecuredInt deathsToUpdate = 0;
    SecuredInt deathsByBombToUpdate = 0;
    int32_t lastKillScareIndex = 0;
    int32_t lastSceneryIndex = 0;
    int32_t brokenBlocksCheck = 0;
    int32_t firemanCheck = 0;
    int64_t lastPlayedTimestamp = 0;
    bool startCheck = true;
    std::array<bool, kAchievementCount> achievementsReported{};
    std::array<int32_t, kAchievementCount> achievementStepsReported{};  // this run only
    // Per achievement, in events of its pending counter (see above): confirmed but not yet taken
    // off the counter (saved), and sent but not yet answered (this run only).
    std::array<SecuredInt, kAchievementCount> pendingReported{};
    std::array<int32_t, kAchievementCount> pendingInFlight{};
    bool isAway = false;  // sent to the background and not yet back
    // Not part of the record: the player's setting that keeps full-screen flashes few and slow,
    // an encrypted entry of its own ("reducedFlashes") read in Awake beside the record and
    // written whenever it changes.
    bool reducedFlashes = false;

    // Registers the singleton, survives scene loads, loads the record.
    void Awake() override;
    void OnApplicationPause(bool paused) override { isAway = paused; }

    // Properties.
    [[nodiscard]] int32_t CurrentNight() const { return currentNight; }
    void SetCurrentNight(int32_t value) { currentNight = value; }
    [[nodiscard]] int32_t SavedProgress() const { return savedProgress; }
    void SetSavedProgress(int32_t value) { savedProgress = value; }
    [[nodiscard]] bool IsFirstStart() const { return isFirstStart; }
    void SetIsFirstStart(bool value) { isFirstStart = value; }
    [[nodiscard]] bool IsRated() const { return isRated; }
    void SetIsRated(bool value) { isRated = value; }
    [[nodiscard]] int32_t WinCount() const { return winCount; }
    void SetWinCount(int32_t value) { winCount = value; }
    [[nodiscard]] int32_t DeathCount() const { return deathCount; }
    void SetDeathCount(int32_t value) { deathCount = value; }
    [[nodiscard]] int32_t DeathCountBomb() const { return deathCountBomb; }
    void SetDeathCountBomb(int32_t value) { deathCountBomb = value; }
    [[nodiscard]] int32_t TotalDeaths() const { return DeathCount() + DeathCountBomb(); }
    [[nodiscard]] int32_t LastSceneryIndex() const { return lastSceneryIndex; }
    void SetLastSceneryIndex(int32_t value) { lastSceneryIndex = value; }
    [[nodiscard]] int32_t LastKillScareIndex() const { return lastKillScareIndex; }
    void SetLastKillScareIndex(int32_t value) { lastKillScareIndex = value; }
    [[nodiscard]] int32_t GreenPeaceToUpdate() const { return greenPeaceToUpdate; }
    void SetGreenPeaceToUpdate(int32_t value) { greenPeaceToUpdate = value; }
    [[nodiscard]] int32_t HospitalToUpdate() const { return hospitalToUpdate; }
    void SetHospitalToUpdate(int32_t value) { hospitalToUpdate = value; }
    [[nodiscard]] int32_t FiremanToUpdate() const { return firemanToUpdate; }
    void SetFiremanToUpdate(int32_t value) { firemanToUpdate = value; }
    [[nodiscard]] int32_t BrokenBlocksToUpdate() const { return brokenBlocksToUpdate; }
    void SetBrokenBlocksToUpdate(int32_t value) { brokenBlocksToUpdate = value; }
    [[nodiscard]] std::array<bool, kAchievementCount>& AchievementsReported() {
        return achievementsReported;
    }
    [[nodiscard]] std::array<int32_t, kAchievementCount>& AchievementStepsReported() {
        return achievementStepsReported;
    }

    // The reduced-flashes setting as it holds now: the stored one, or on for the whole run.
    [[nodiscard]] bool ReducedFlashes() const { return reducedFlashes || reducedFlashesForRun; }
    // Changes the stored setting and writes its entry at once.
    void SetReducedFlashes(bool value);
    // --reduced-flashes: on for this run whatever is stored, and nothing is written.
    static void SetReducedFlashesForRun(bool on) { reducedFlashesForRun = on; }
    // The setting of the loaded progress object; without one, the run's.
    [[nodiscard]] static bool FlashesReduced();

    // The saved record.
    void LoadData();
    void SavePrefs();
    // The plain key names of entries that did not decode at the load and still hold their
    // stored text (see above).
    [[nodiscard]] std::vector<std::string> DamagedEntries() const;

    // Statistics and achievements.
    void IncreaseOxygenAtZero();
    void IncreaseOxygenAtMax();
    void IncreaseBrokenBlock(bool forceUpdate);
    void IncreaseFireman(float amount);
    void SetVictoryNight();
    void SetDieNight(bool byBomb);
    void CheckAllAchievements();
    void SendOxygenAtZero();
    void SendOxygenAtMax();
    void SendBrokenBlocks();
    void SendFireman();
    void SendUnfriended();
    void SendVictoryNight();
    void SendDieNight(bool byBomb, bool onlyCheck);
    // The answers to an incremental report that took amount events from its pending counter.
    void OnPendingReported(Achievements achievement, int32_t amount);
    void OnPendingFailed(Achievements achievement, int32_t amount);

    // Whole seconds since 1970-01-01 00:00 UTC, from the platform's clock.
    [[nodiscard]] int64_t NowSeconds() const;

    [[nodiscard]] static int32_t GetIntValue(const std::string& stringKey, bool hasDefaultValue,
                                             const std::string& defaultValue);
    [[nodiscard]] static bool GetBoolValue(const std::string& stringKey, bool hasDefaultValue,
                                           const std::string& defaultValue);
    [[nodiscard]] static float GetFloatValue(const std::string& stringKey, bool hasDefaultValue,
                                             const std::string& defaultValue);
    [[nodiscard]] static std::string GetStringValue(const std::string& stringKey,
                                                    bool hasDefaultValue,
                                                    const std::string& defaultValue);
    static void SetIntValue(const std::string& stringKey, int32_t value);  // "12", "-1"
    static void SetBoolValue(const std::string& stringKey, bool value);    // "True", "False"
    static void SetFloatValue(const std::string& stringKey, float value);  // "1.5", "1e+20"
    static void SetStringValue(const std::string& stringKey, const std::string& value);
    static void DeleteValue(const std::string& stringKey);  // no entry is no error

    // The engine store the operations above use. The app sets it once the store is open and keeps
    // the store alive while the game runs; with none set, reads see an empty store and writes are
    // dropped with a log line.
    static void SetPreferenceStore(PreferenceStore* store) { preferenceStore = store; }
    [[nodiscard]] static PreferenceStore* GetPreferenceStore() { return preferenceStore; }
    // True when the saves were opened but cannot be written: nothing of this run will be kept.
    [[nodiscard]] static bool SavesReadOnly();

private:
    static std::string ReadValueText(const std::string& stringKey, bool hasDefaultValue,
                                     const std::string& defaultValue);
    static void WriteValueText(const std::string& stringKey, const std::string& valueText);

    // Reads one entry of the record; a DecodeError is logged (without the stored text), the
    // entry remembered as damaged with the value text of the default, and the default returned.
    int32_t LoadInt(const std::string& name, const std::string& defaultValue);
    bool LoadBool(const std::string& name, const std::string& defaultValue);
    // Writes one entry of the record unless it is damaged and still holds its default.
    void SaveText(const std::string& name, const std::string& valueText);
    void SaveInt(const std::string& name, int32_t value);
    void SaveBool(const std::string& name, bool value);
    // Writes an entry beside the record while value is above 0, and removes it at 0.
    void SaveCount(const std::string& name, int32_t value);
    bool SignedIn() const { return isAutenthicated; }
    void SendOneShot(Achievements achievement);

    // Plain key name -> the value text its field was loaded with after the entry failed to decode.
    std::map<std::string, std::string> damagedEntries;

    void LoadReducedFlashes();

    static inline PreferenceStore* preferenceStore = nullptr;
    static inline bool reducedFlashesForRun = false;
};

}  // namespace gk
