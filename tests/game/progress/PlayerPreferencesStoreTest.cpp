/*
 * Checks how PlayerPreferences' static getters and setters turn values into encrypted text entries
 * and back, against a real store in a temporary directory. A setter writes the value as text,
 * encrypts name and text, and puts them into the store, where they wait for a flush. A getter
 * looks up the encrypted name, decrypts what it finds and parses it; a default that it is told to
 * use skips the decryption. The getters and setters share one static store pointer, which has to
 * be set before they are used and cleared before the store goes away.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/store/PreferenceStore.h"
#include "game/progress/AESKrypto.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {
namespace {

namespace fs = std::filesystem;

class PlayerPreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/gk-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(store.Open((dir / "prefs.db").string()).status, PreferenceStore::OpenStatus::Ok);
        PlayerPreferences::SetPreferenceStore(&store);
    }
    void TearDown() override {
        // The static pointer is cleared first, so that it doesn't outlive the store object. The
        // store is closed before its directory is deleted under it.
        PlayerPreferences::SetPreferenceStore(nullptr);
        store.Close();
        fs::remove_all(dir);
    }
    // The value text stored under a plain key name, decrypted.
    std::string StoredText(const std::string& name) {
        // Looking an entry up by name works because encrypting the same name gives the same text
        // each time.
        return AESKrypto().Decrypt(store.GetString(AESKrypto().Encrypt(name)));
    }

    fs::path dir;
    PreferenceStore store;
};

TEST_F(PlayerPreferencesStoreTest, DefaultFromAnEmptyStoreIsTakenWithoutDecrypting) {
    EXPECT_EQ(PlayerPreferences::GetIntValue("savedProgress", true, "0"), 0);
    // "7" and "true" are not cipher texts; decrypting them would fail.
    EXPECT_EQ(PlayerPreferences::GetIntValue("savedProgress", true, "7"), 7);
    EXPECT_TRUE(PlayerPreferences::GetBoolValue("isFirstStart", true, "true"));
    EXPECT_EQ(PlayerPreferences::GetStringValue("name", true, "plain"), "plain");
    // A stored text that equals the default is taken as the default too.
    store.SetString(AESKrypto().Encrypt("winCount"), "0");
    EXPECT_EQ(PlayerPreferences::GetIntValue("winCount", true, "0"), 0);
    // The one key is the entry put in by hand above: reading with a default doesn't store the
    // default.
    EXPECT_TRUE(store.Keys().size() == 1 && store.HasPendingWrites());
}

TEST_F(PlayerPreferencesStoreTest, WrittenIntReadsBackAndIsStoredAsOneEncryptedEntry) {
    PlayerPreferences::SetIntValue("winCount", 3);
    EXPECT_EQ(PlayerPreferences::GetIntValue("winCount", true, "0"), 3);
    ASSERT_EQ(store.Keys().size(), 1u);
    const std::string key = store.Keys()[0];
    EXPECT_EQ(key, AESKrypto().Encrypt("winCount"));
    // Name and value each fit one 16-byte AES block once padded, and 16 bytes make 24 characters
    // of Base64.
    EXPECT_EQ(key.size(), 24u);
    EXPECT_EQ(store.GetString(key).size(), 24u);
    EXPECT_EQ(StoredText("winCount"), "3");
    EXPECT_TRUE(store.HasPendingWrites()) << "writes wait for the record's flush";

    // Flushing, closing and opening again makes the last read come from the file and not from
    // memory.
    ASSERT_TRUE(store.Flush());
    store.Close();
    ASSERT_TRUE(store.Open((dir / "prefs.db").string()).IsOk());
    EXPECT_EQ(PlayerPreferences::GetIntValue("winCount", true, "0"), 3);
}

TEST_F(PlayerPreferencesStoreTest, ValuesAreWrittenInTheirTextForms) {
    PlayerPreferences::SetIntValue("negative", -1);
    // The smallest int has no positive counterpart in 32 bits, so parsing the digits first and
    // negating them afterwards would overflow.
    PlayerPreferences::SetIntValue("smallest", INT_MIN);
    PlayerPreferences::SetBoolValue("yes", true);
    PlayerPreferences::SetBoolValue("no", false);
    PlayerPreferences::SetFloatValue("half", 1.5f);
    PlayerPreferences::SetFloatValue("tenth", 0.1f);
    PlayerPreferences::SetStringValue("text", "Grüße, 深い");
    EXPECT_EQ(StoredText("negative"), "-1");
    EXPECT_EQ(StoredText("smallest"), "-2147483648");
    EXPECT_EQ(StoredText("yes"), "True");
    EXPECT_EQ(StoredText("no"), "False");
    EXPECT_EQ(StoredText("half"), "1.5");
    EXPECT_EQ(StoredText("tenth"), "0.1");
    EXPECT_EQ(StoredText("text"), "Grüße, 深い");

    EXPECT_EQ(PlayerPreferences::GetIntValue("smallest", true, "0"), INT_MIN);
    EXPECT_TRUE(PlayerPreferences::GetBoolValue("yes", true, "0"));
    // The default says true and the stored text says False, so this passes because the stored
    // value wins.
    EXPECT_FALSE(PlayerPreferences::GetBoolValue("no", true, "true"));
    // Exact equality is intended: the short text 0.1 has to parse back to the very float that was
    // written.
    EXPECT_EQ(PlayerPreferences::GetFloatValue("tenth", true, "0"), 0.1f);
    EXPECT_EQ(PlayerPreferences::GetStringValue("text", false, ""), "Grüße, 深い");
}

TEST_F(PlayerPreferencesStoreTest, StoredTextsParseLikeTheirType) {
    struct Case {
        const char* text;
        int32_t asInt;
        bool asBool;
        float asFloat;
    };
    // The whole text has to be a number, apart from spaces around it and a leading plus: "3
    // apples" gives 0 and not 3, and "2.5" is no int. 9999999999 is above the int maximum of
    // 2147483647 and gives 0 instead of the nearest int. A bool is true for the word true in any
    // mix of cases, so "1" and "yes" are false.
    const Case cases[] = {
        {"12", 12, false, 12.0f},
        {"-5", -5, false, -5.0f},
        {" 8 ", 8, false, 8.0f},
        {"+4", 4, false, 4.0f},
        {"true", 0, true, 0.0f},
        {"TRUE", 0, true, 0.0f},
        {"tRuE", 0, true, 0.0f},
        {"False", 0, false, 0.0f},
        {"1", 1, false, 1.0f},
        {"yes", 0, false, 0.0f},
        {"", 0, false, 0.0f},
        {"2.5", 0, false, 2.5f},
        {"9999999999", 0, false, 9999999999.0f},
        {"3 apples", 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPreferences::SetStringValue("entry", c.text);
        EXPECT_EQ(PlayerPreferences::GetIntValue("entry", true, "0"), c.asInt);
        EXPECT_EQ(PlayerPreferences::GetBoolValue("entry", true, "0"), c.asBool);
        EXPECT_EQ(PlayerPreferences::GetFloatValue("entry", true, "0"), c.asFloat);
        // Strings come back untouched, spaces included. A stored empty text counts as a value too,
        // so it is returned in place of the default "0".
        EXPECT_EQ(PlayerPreferences::GetStringValue("entry", true, "0"), c.text);
    }
}

TEST_F(PlayerPreferencesStoreTest, ReadingAMissingEntryWithoutADefaultFails) {
    try {
        (void)PlayerPreferences::GetStringValue("lastPlayedTimestamp", false, "");
        ADD_FAILURE() << "a missing entry read without a default must fail";
    } catch (const DecodeError& error) {
        // The lookup itself doesn't report the missing entry; the failure comes from decryption,
        // which refuses the text for its length.
        EXPECT_EQ(error.GetReason(), DecodeError::Reason::WrongLength);
    }
}

TEST_F(PlayerPreferencesStoreTest, ADamagedEntryFailsOnlyItsOwnRead) {
    PlayerPreferences::SetIntValue("deathCount", 4);
    PlayerPreferences::SetIntValue("winCount", 9);
    // Written straight to the store, because SetStringValue would encrypt the text and so make it
    // valid.
    store.SetString(AESKrypto().Encrypt("hospital"), "damaged!");
    // Keeps 24 valid Base64 characters, but without the closing padding they decode to 18 bytes,
    // which isn't a whole number of 16-byte blocks.
    store.SetString(AESKrypto().Encrypt("fireman"),
                    AESKrypto().Encrypt("12").substr(0, 20) + "AAAA");

    std::vector<std::string> failed;
    std::vector<int32_t> read;
    // The good entries stand before and after the damaged ones, so the loop also shows that a
    // failed read doesn't disturb the next.
    for (const char* name : {"deathCount", "hospital", "fireman", "winCount"}) {
        try {
            read.push_back(PlayerPreferences::GetIntValue(name, true, "0"));
        } catch (const DecodeError&) {
            failed.push_back(name);
        }
    }
    EXPECT_EQ(read, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(failed, (std::vector<std::string>{"hospital", "fireman"}));
}

TEST_F(PlayerPreferencesStoreTest, WithoutAStoreReadsSeeNothingAndWritesAreDropped) {
    PlayerPreferences::SetPreferenceStore(nullptr);
    EXPECT_EQ(PlayerPreferences::GetIntValue("winCount", true, "2"), 2);
    PlayerPreferences::SetIntValue("winCount", 3);
    // The read still fails after the write above, so the 3 was dropped and not kept in memory.
    EXPECT_THROW((void)PlayerPreferences::GetIntValue("winCount", false, ""), DecodeError);
    EXPECT_TRUE(store.Keys().empty());
}

}  // namespace
}  // namespace gk
