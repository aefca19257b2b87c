// PlayerPreferences: creation and the saved record.
#include "game/progress/PlayerPreferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/progress/AESKrypto.h"

namespace gk {

// Also false when no store is set, although writes are dropped then too, so false alone does not
// promise that a save will be kept.
bool PlayerPreferences::SavesReadOnly() {
    return preferenceStore && preferenceStore->IsReadOnly();
}

namespace {

// Keys 6 to 25 of the record, in its order.
struct CounterEntry {
    const char* name;
    // A pointer to member, so one table can serve both loading and saving through this->*field.
    SecuredInt PlayerPreferences::*field;
};

// LoadData and SavePrefs both walk this table, so a row added here is read and written alike. The
// names are the stored keys: after a rename the old entry is no longer found and the counter loads
// as 0.
const std::array<CounterEntry, 20>& Counters() {
    using P = PlayerPreferences;
    static const std::array<CounterEntry, 20> counters = {{
        {"escape1wins", &P::escape1wins},
        {"escape1deaths", &P::escape1deaths},
        {"escape2wins", &P::escape2wins},
        {"escape2deaths", &P::escape2deaths},
        {"escape3wins", &P::escape3wins},
        {"escape3deaths", &P::escape3deaths},
        {"escape4wins", &P::escape4wins},
        {"escape4deaths", &P::escape4deaths},
        {"escape5wins", &P::escape5wins},
        {"escape5deaths", &P::escape5deaths},
        {"greenPeace", &P::greenPeace},
        {"greenPeaceToUpdate", &P::greenPeaceToUpdate},
        {"hospital", &P::hospital},
        {"hospitalToUpdate", &P::hospitalToUpdate},
        {"brokenBlocks", &P::brokenBlocks},
        {"brokenBlocksToUpdate", &P::brokenBlocksToUpdate},
        {"fireman", &P::fireman},
        {"firemanToUpdate", &P::firemanToUpdate},
        {"deathsToUpdate", &P::deathsToUpdate},
        {"deathsByBombToUpdate", &P::deathsByBombToUpdate},
    }};
    return counters;
}

// Index 7 gives "A7". The key holds the position in the enumeration, so reordering the
// achievements would attach saved flags to the wrong ones.
std::string AchievementKey(size_t index) {
    std::string key = std::to_string(index);
    key.insert(key.begin(), 'A');  // (not "A" + text: GCC 12 warns falsely on that at -O2)
    return key;
}

// The entry beside the record that holds pendingReported of an achievement.
std::string PendingReportedKey(size_t index) {
    std::string key = std::to_string(index);
    key.insert(0, "pendingReported");
    return key;
}

// One-shot achievements have a stepCap of 0 and no pendingReported entry; their element is neither
// loaded nor saved.
bool IsIncremental(size_t index) {
    return kAchievementInfo[index].stepCap > 0;
}

const char* ReasonText(DecodeError::Reason reason) {
    switch (reason) {
        case DecodeError::Reason::NotBase64:
            return "not Base64";
        case DecodeError::Reason::WrongLength:
            return "not whole cipher blocks";
        case DecodeError::Reason::BadPadding:
            return "bad padding";
    }
    return "damaged";
}

// The value texts the typed writes produce, so a damaged entry's default can be compared with
// what a save would write.
std::string IntText(int32_t value) {
    return std::to_string(value);
}
// Must match the text SetBoolValue stores, because SaveBool writes through SetStringValue and the
// result is read back with GetBoolValue.
std::string BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The base Awake has to run first: it sets the engine search that NowSeconds uses, and LoadData
// calls NowSeconds on a first start.
void PlayerPreferences::Awake() {
    SingletonBehaviour::Awake();
    GetEngine().DontDestroyOnLoad(GetGameObject());
    LoadData();
    LoadReducedFlashes();
}

namespace {
constexpr const char* kReducedFlashesKey = "reducedFlashes";
}  // namespace

void PlayerPreferences::LoadReducedFlashes() {
    try {
        // A damaged entry is not added to damagedEntries here, so the next SetReducedFlashes
        // simply writes over it.
        reducedFlashes = GetBoolValue(kReducedFlashesKey, true, BoolText(false));
    } catch (const DecodeError& error) {
        Log::Warning(std::string("Saved entry \"") + kReducedFlashesKey + "\" is damaged (" +
                     ReasonText(error.GetReason()) + "); flashes are not reduced");
        reducedFlashes = false;
    }
}

// Flushes at once, so the choice does not wait for the next SavePrefs. Turning it off during a run
// started with the flag on stores False, yet ReducedFlashes() stays true until the run ends.
void PlayerPreferences::SetReducedFlashes(bool value) {
    reducedFlashes = value;
    SetBoolValue(kReducedFlashesKey, value);
    if (PreferenceStore* store = GetPreferenceStore()) (void)store->Flush();
}

bool PlayerPreferences::FlashesReduced() {
    if (const PlayerPreferences* prefs = Instance()) return prefs->ReducedFlashes();
    return reducedFlashesForRun;
}

int64_t PlayerPreferences::NowSeconds() const {
    // The engine this object lives in (its Awake set the search to it); none outside an engine.
    Engine* engine = SingletonSearch::GetEngine();
    // Rounded down, so 12.9 gives 12; without an engine the result is 0.
    const double now = engine ? engine->GetPlatform().WallClock() : 0.0;
    return static_cast<int64_t>(std::floor(now));
}

int32_t PlayerPreferences::LoadInt(const std::string& name, const std::string& defaultValue) {
    try {
        return GetIntValue(name, true, defaultValue);
    } catch (const DecodeError& error) {
        Log::Warning("Saved entry \"" + name + "\" is damaged (" + ReasonText(error.GetReason()) +
                     "); it keeps its default and its stored text is left alone");
        int32_t value = 0;
        std::from_chars(defaultValue.data(), defaultValue.data() + defaultValue.size(), value);
        // The default is stored as SaveInt would write it, so the comparison in SaveText is
        // between like texts.
        damagedEntries[name] = IntText(value);
        return value;
    }
}

bool PlayerPreferences::LoadBool(const std::string& name, const std::string& defaultValue) {
    try {
        return GetBoolValue(name, true, defaultValue);
    } catch (const DecodeError& error) {
        Log::Warning("Saved entry \"" + name + "\" is damaged (" + ReasonText(error.GetReason()) +
                     "); it keeps its default and its stored text is left alone");
        const bool value = defaultValue == "true" || defaultValue == "True";
        // Converted for the same reason: the default "0" is remembered as "False". Keeping "0"
        // would never match what SaveBool produces, and the next save would overwrite the damaged
        // text.
        damagedEntries[name] = BoolText(value);
        return value;
    }
}

void PlayerPreferences::LoadData() {
    // A repeated load judges every entry afresh, so marks from an earlier one must not linger.
    damagedEntries.clear();
    // Kept within 0 to 4, the valid indexes of NightsSettings: a stored 9 loads as 4 and a stored
    // -1 as 0.
    savedProgress = std::clamp(LoadInt("savedProgress", "0"), 0, kNightCount - 1);
    deathCount = LoadInt("deathCount", "0");
    winCount = LoadInt("winCount", "0");
    isRated = LoadBool("isRated", "0");
    isFirstStart = LoadBool("isFirstStart", "true");
    for (const CounterEntry& counter : Counters())
        this->*counter.field = LoadInt(counter.name, "0");
    lastSceneryIndex = LoadInt("lastSceneryIndex", "0");
    lastKillScareIndex = LoadInt("lastKillScareIndex", "0");

    // Any failure here (no entry, a damaged one, a text that is not a number) leaves the field.
    try {
        const std::string text = GetStringValue("lastPlayedTimestamp", false, "");
        int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that is not a digit, so "123abc" would pass as
        // 123; the test on end demands that the whole text is the number.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
            lastPlayedTimestamp = value;
        }
    } catch (const DecodeError&) {
    }
    // Has to follow both reads above, since it depends on isFirstStart and replaces whatever
    // timestamp was loaded. Without it a first start would keep 0, which reads as 1970.
    if (isFirstStart) lastPlayedTimestamp = NowSeconds();

    for (size_t i = 0; i < achievementsReported.size(); ++i) {
        achievementsReported[i] = LoadBool(AchievementKey(i), "0");
    }
    // Beside the record: what the incremental achievements have had of their pending counters
    // (see the header); the next report settles a value out of range.
    for (size_t i = 0; i < pendingReported.size(); ++i) {
        if (IsIncremental(i)) pendingReported[i] = std::max(LoadInt(PendingReportedKey(i), "0"), 0);
    }
}

// Every entry of the record is saved through here. If winCount was damaged and loaded as 0, saving
// "0" returns without touching the store; saving "1" drops the mark and writes, and from then on a
// 0 is written as well.
void PlayerPreferences::SaveText(const std::string& name, const std::string& valueText) {
    if (auto damaged = damagedEntries.find(name); damaged != damagedEntries.end()) {
        if (damaged->second == valueText) return;
        damagedEntries.erase(damaged);
    }
    SetStringValue(name, valueText);
}

void PlayerPreferences::SaveInt(const std::string& name, int32_t value) {
    SaveText(name, IntText(value));
}
void PlayerPreferences::SaveBool(const std::string& name, bool value) {
    SaveText(name, BoolText(value));
}

// Zero is stored as no entry, which loads as 0 again. A damaged entry is not deleted at zero, so
// its text survives just as it does in SaveText; a count above 0 replaces it.
void PlayerPreferences::SaveCount(const std::string& name, int32_t value) {
    if (value > 0) {
        SaveInt(name, value);
    } else if (!damagedEntries.contains(name)) {
        DeleteValue(name);
    }
}

void PlayerPreferences::SavePrefs() {
    // Progress never falls by replaying: saved night 3 and current night 1 store 3, saved 2 and
    // current 4 store 4. Only the stored value is raised; the savedProgress field stays as it was.
    SaveInt("savedProgress", std::max(SavedProgress(), CurrentNight()));
    SaveBool("isRated", isRated);
    SaveBool("isFirstStart", isFirstStart);
    SaveInt("deathCount", deathCount);
    SaveInt("winCount", winCount);
    for (const CounterEntry& counter : Counters()) SaveInt(counter.name, this->*counter.field);
    SaveInt("lastSceneryIndex", lastSceneryIndex);
    SaveInt("lastKillScareIndex", lastKillScareIndex);
    for (size_t i = 0; i < achievementsReported.size(); ++i)
        SaveBool(AchievementKey(i), achievementsReported[i]);
    for (size_t i = 0; i < pendingReported.size(); ++i) {
        if (IsIncremental(i)) SaveCount(PendingReportedKey(i), pendingReported[i]);
    }
    if (PreferenceStore* store = GetPreferenceStore()) {
        (void)store->Flush();  // a failed flush is logged by the store and retried next time
    }
}

// Names come out sorted, as the map keeps them. A damaged lastPlayedTimestamp or reducedFlashes is
// not listed, because their loads do not record it.
std::vector<std::string> PlayerPreferences::DamagedEntries() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : damagedEntries) names.push_back(name);
    return names;
}

}  // namespace gk
