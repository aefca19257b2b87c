/*
 * Checks the player's record as a whole: how an instance is found, what LoadData() puts into the
 * fields, and what SavePrefs() writes back. Most tests set fields, save, and load a second
 * instance from the same store to play a restart. Loading reads entry by entry, so a damaged one
 * costs its own field and is remembered by name; saving then leaves its stored text alone until
 * the field is given a new value. Entries are written or damaged directly in the store, under
 * their encrypted names, where the class itself wouldn't produce such a state.
 */
#include <gmock/gmock.h>

#include "ProgressFixture.h"

namespace gk {
namespace {

using ::testing::ElementsAreArray;

// The record's keys in the order SavePrefs writes them.
std::vector<std::string> SavedKeyOrder() {
    // Adds up to 51 keys: 5 here, 2 for each of 5 nights, 12 counters and indices, and 24
    // achievement flags. lastPlayedTimestamp isn't among them, as SavePrefs() doesn't write it.
    std::vector<std::string> keys = {"savedProgress", "isRated", "isFirstStart", "deathCount",
                                     "winCount"};
    for (int night = 1; night <= 5; ++night) {
        keys.push_back("escape" + std::to_string(night) + "wins");
        keys.push_back("escape" + std::to_string(night) + "deaths");
    }
    for (const char* name :
         {"greenPeace", "greenPeaceToUpdate", "hospital", "hospitalToUpdate", "brokenBlocks",
          "brokenBlocksToUpdate", "fireman", "firemanToUpdate", "deathsToUpdate",
          "deathsByBombToUpdate", "lastSceneryIndex", "lastKillScareIndex"}) {
        keys.push_back(name);
    }
    // The number is the achievement's index, so achievementsReported[3] is stored under A3.
    // Reordering the achievements would attach saved flags to the wrong ones.
    for (int i = 0; i < 24; ++i) keys.push_back("A" + std::to_string(i));
    return keys;
}

using PlayerPreferencesTest = ProgressFixture;

TEST_F(PlayerPreferencesTest, LookupSearchesUntilOneIsLoadedAndNotAfterItIsDestroyed) {
    EXPECT_EQ(PlayerPreferences::Instance(), nullptr);
    PlayerPreferences& first = Create();
    // The lookup above found nothing, and that result isn't kept: the next one finds the instance
    // created since.
    EXPECT_EQ(PlayerPreferences::Instance(), &first);
    PlayerPreferences& second = Create("Second");
    EXPECT_EQ(PlayerPreferences::Instance(), &first) << "a second one leaves the registered one";
    EXPECT_FALSE(second.GetGameObject().IsDestroyRequested());

    engine->Destroy(first.GetGameObject());
    // The destroy is a request that the frame carries out; until then the object still exists.
    engine->RunFrame();
    EXPECT_EQ(PlayerPreferences::Instance(), nullptr)
        << "no search after the destroy, though one is loaded";
    // The second instance can still be found by searching the scene, so the null above comes from
    // the lookup refusing to search again.
    EXPECT_NE(engine->scene.FindObjectOfType<PlayerPreferences>(), nullptr);
}

TEST_F(PlayerPreferencesTest, FreshInstallLoadsDefaultsAndTheFirstSaveWritesTheRecordInOrder) {
    PlayerPreferences& prefs = Create();
    EXPECT_TRUE(prefs.IsFirstStart());
    EXPECT_EQ(prefs.SavedProgress(), 0);
    // A first start takes the current time as the time last played; the 2 seconds allow for the
    // test's own running time.
    EXPECT_NEAR(static_cast<double>(prefs.lastPlayedTimestamp), engine->GetPlatform().WallClock(),
                2.0);
    EXPECT_TRUE(prefs.GetGameObject().GetTransform().Root() != nullptr);
    EXPECT_TRUE(store.Keys().empty()) << "the load writes nothing";

    prefs.SavePrefs();
    EXPECT_FALSE(store.HasPendingWrites()) << "the save flushes";
    std::vector<std::string> expected;
    for (const std::string& name : SavedKeyOrder()) expected.push_back(AESKrypto().Encrypt(name));
    // The comparison is sensitive to order, so moving a write within SavePrefs() or adding an
    // entry fails here until SavedKeyOrder() follows.
    EXPECT_THAT(store.Keys(), ElementsAreArray(expected));
    EXPECT_EQ(Stored("isFirstStart"), "True");
    EXPECT_EQ(Stored("isRated"), "False");
    EXPECT_EQ(Stored("A23"), "False");
    EXPECT_EQ(Stored("winCount"), "0");
}

TEST_F(PlayerPreferencesTest, SavedValuesLoadBackIntoTheirFields) {
    PlayerPreferences& prefs = Create();
    prefs.SetSavedProgress(3);
    prefs.SetWinCount(7);
    prefs.SetDeathCount(2);
    prefs.SetIsFirstStart(false);
    prefs.escape4deaths = 5;
    prefs.deathsByBombToUpdate = 6;
    prefs.SetLastKillScareIndex(2);
    prefs.achievementsReported[17] = true;
    prefs.SavePrefs();
    // SavePrefs() has no entry for the timestamp, so the test stores one itself, in whole seconds.
    PlayerPreferences::SetStringValue("lastPlayedTimestamp", "1700000000");
    ASSERT_TRUE(store.Flush());

    // Not created in the engine, so nothing is loaded until LoadData() is called.
    PlayerPreferences reloaded;
    reloaded.LoadData();
    EXPECT_EQ(reloaded.SavedProgress(), 3);
    EXPECT_EQ(reloaded.WinCount(), 7);
    EXPECT_EQ(reloaded.DeathCount(), 2);
    EXPECT_FALSE(reloaded.IsFirstStart());
    EXPECT_EQ(reloaded.escape4deaths, 5);
    EXPECT_EQ(reloaded.deathsByBombToUpdate, 6);
    EXPECT_EQ(reloaded.LastKillScareIndex(), 2);
    EXPECT_TRUE(reloaded.achievementsReported[17]);
    // The neighbouring flag has to stay clear, which catches an index that is off by one.
    EXPECT_FALSE(reloaded.achievementsReported[16]);
    EXPECT_EQ(reloaded.lastPlayedTimestamp, 1700000000) << "whole seconds load exactly";
}

TEST_F(PlayerPreferencesTest, SavedProgressIsClampedOnLoadAndSavedAsTheLargerNight) {
    struct Case {
        int stored;
        int loaded;
    };
    // Loading holds the night to 0 through 4: 7 and 5 become 4, and -2 becomes 0.
    for (Case c : {Case{7, 4}, Case{-2, 0}, Case{2, 2}, Case{5, 4}}) {
        PlayerPreferences::SetIntValue("savedProgress", c.stored);
        PlayerPreferences prefs;
        prefs.LoadData();
        EXPECT_EQ(prefs.SavedProgress(), c.loaded) << "stored " << c.stored;
    }
    PlayerPreferences prefs;
    prefs.SetSavedProgress(2);
    // The save takes the larger of saved progress and current night, here 3 over 2. After the last
    // night is won that is 5, which is stored as it is and brought back to 4 by the next load.
    prefs.SetCurrentNight(3);
    prefs.SavePrefs();
    EXPECT_EQ(Stored("savedProgress"), "3");
    prefs.SetCurrentNight(5);
    prefs.SavePrefs();
    EXPECT_EQ(Stored("savedProgress"), "5") << "not clamped when written";
}

TEST_F(PlayerPreferencesTest, LastPlayedTimestampThatFailsLeavesTheFieldWithoutALogLine) {
    // A first start would take the clock's time and leave the stored entry out of account, so the
    // record has to say that this isn't one.
    PlayerPreferences::SetBoolValue("isFirstStart", false);
    // Three ways to fail: no entry, a text that can't be decrypted, and one that decrypts but
    // isn't a number. The empty string stands for no entry and has to come first, since the store
    // keeps what the later rounds write.
    for (const std::string& stored :
         {std::string(), std::string("garbage!"), AESKrypto().Encrypt("soon")}) {
        if (!stored.empty()) store.SetString(AESKrypto().Encrypt("lastPlayedTimestamp"), stored);
        LogCapture log;
        PlayerPreferences prefs;
        prefs.LoadData();
        EXPECT_EQ(prefs.lastPlayedTimestamp, 0) << "stored \"" << stored << "\"";
        // Unlike the damaged entries of the record, which get a line each, a bad timestamp is
        // passed over in silence.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(PlayerPreferencesTest, DamagedEntrySurvivesLoadAndSaveWithTheGoodValuesIntact) {
    PlayerPreferences& first = Create();
    first.SetWinCount(9);
    first.SetDeathCount(4);
    first.hospital = 12;
    first.achievementsReported[3] = true;
    // IsFirstStart() defaults to true, so reading false after the load proves that the entry was
    // read and not skipped.
    first.SetIsFirstStart(false);
    first.SavePrefs();
    const std::string damagedWins =
        AESKrypto().Encrypt("12").substr(0, 20) + "AAAA";  // bad padding
    // Goes past SetIntValue, which would encrypt the text again and so store a readable value.
    store.SetString(AESKrypto().Encrypt("winCount"), damagedWins);
    store.SetString(AESKrypto().Encrypt("A5"), "not base64!");
    ASSERT_TRUE(store.Flush());

    LogCapture log;
    PlayerPreferences loaded;
    loaded.LoadData();
    EXPECT_EQ(loaded.WinCount(), 0) << "the damaged field keeps its default";
    EXPECT_EQ(loaded.DeathCount(), 4);
    EXPECT_EQ(loaded.hospital, 12);
    EXPECT_TRUE(loaded.achievementsReported[3]);
    EXPECT_FALSE(loaded.IsFirstStart()) << "the load went on past the damaged entries";
    // A5 is listed first although winCount comes earlier in the record, so the list doesn't follow
    // the order of the record.
    EXPECT_EQ(loaded.DamagedEntries(), (std::vector<std::string>{"A5", "winCount"}));
    EXPECT_EQ(log.Count("damaged"), 2);
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(damagedWins), std::string::npos) << "the stored text is never logged";
        EXPECT_EQ(line.find("not base64!"), std::string::npos);
    }

    // A change to a healthy field makes sure that the save really writes, while the two damaged
    // entries have to come through it unchanged.
    loaded.hospital = 13;
    loaded.SavePrefs();
    EXPECT_EQ(store.GetString(AESKrypto().Encrypt("winCount")), damagedWins) << "left as it was";
    EXPECT_EQ(store.GetString(AESKrypto().Encrypt("A5")), "not base64!");
    EXPECT_EQ(Stored("deathCount"), "4");
    EXPECT_EQ(Stored("hospital"), "13");
    EXPECT_EQ(Stored("A3"), "True");

    // A new win replaces the unreadable text with the new count.
    loaded.SetWinCount(1);
    loaded.SavePrefs();
    EXPECT_EQ(Stored("winCount"), "1");
    EXPECT_EQ(loaded.DamagedEntries(), (std::vector<std::string>{"A5"}));
}

TEST_F(PlayerPreferencesTest, TotalDeathsCountsBombDeathsOnlyInTheRunTheyHappened) {
    PlayerPreferences& prefs = Create();
    for (int i = 0; i < 3; ++i) prefs.SetDieNight(false);
    for (int i = 0; i < 2; ++i) prefs.SetDieNight(true);
    // 3 plain deaths and 2 by bomb. The record stores the plain ones as deathCount but has no
    // total for bomb deaths, just the count still to be reported, so 3 are left after the restart.
    EXPECT_EQ(prefs.TotalDeaths(), 5);
    prefs.SavePrefs();
    PlayerPreferences restarted;
    restarted.LoadData();
    EXPECT_EQ(restarted.TotalDeaths(), 3);
}

}  // namespace
}  // namespace gk
