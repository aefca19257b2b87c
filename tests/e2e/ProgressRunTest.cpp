// The saved progress as the game leaves it on disk, read with the standard tools a player or a
// support person would use: SQLite for the file, the openssl command for the entries.
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct ShellRun {
    int status = -1;
    std::string out;
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The text, decrypted by the openssl command with the build's key and IV.
std::string OpensslDecrypt(const fs::path& folder, const std::string& base64) {
    const fs::path input = folder / "entry.txt";
    std::ofstream(input) << base64 << "\n";
    const ShellRun run =
        Shell(std::string("openssl enc -d -aes-256-cbc -K ") + GLOAMKEEP_STORE_KEY + " -iv " +
              GLOAMKEEP_STORE_IV + " -base64 -A -in " + input.string());
    EXPECT_EQ(run.status, 0) << "openssl could not decrypt " << base64;
    return run.out;
}

// The text stored under a key of a store file the game wrote; none when there is no such entry.
std::optional<std::string> StoredText(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> text;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &select,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW)
                text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return text;
}

// The plain text, encrypted by the openssl command with the build's key and IV.
std::string OpensslEncrypt(const fs::path& folder, const std::string& text) {
    const fs::path input = folder / "plain.txt";
    std::ofstream(input) << text;
    const ShellRun run = Shell(std::string("openssl enc -aes-256-cbc -K ") + GLOAMKEEP_STORE_KEY +
                               " -iv " + GLOAMKEEP_STORE_IV + " -base64 -A -in " + input.string());
    EXPECT_EQ(run.status, 0) << "openssl could not encrypt " << text;
    return run.out;
}

class ProgressRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() /
                 ("gloamkeep-progress-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        dataDir = folder / "data";
    }
    void TearDown() override { fs::remove_all(folder); }
    ShellRun Game(const std::string& script, const std::string& flags = "") {
        const fs::path path = folder / "script.txt";
        std::ofstream(path) << script;
        return Shell(std::string(std::getenv("GLOAMKEEP_BINARY")) +
                     " --headless --seed 3 --data-dir " + dataDir.string() + " " + flags +
                     " --script " + path.string() + " 2>" + (folder / "stderr.txt").string());
    }
    // The value text of a saved progress entry, found and read as a person would with openssl;
    // "none" when the store has no such entry.
    std::string Saved(const std::string& name) {
        const auto stored = StoredText(dataDir / "prefs.db", OpensslEncrypt(folder, name));
        return stored ? OpensslDecrypt(folder, *stored) : "none";
    }
    // The steps the desktop games service holds for an achievement.
    std::string ServiceSteps(const std::string& achievement) {
        return StoredText(dataDir / "games-service.db",
                          "achievement.gloamkeep.achievement." + achievement + ".steps")
            .value_or("0");
    }
    fs::path folder;
    fs::path dataDir;
};

// Into the first night, to the vent, and the engine cranked until the air is full: the air
// passes its top mark once, a hospital event.
const std::string kFillTheAir = "wait 4\nclick ButtonVentRoom\nwait 3\nhold VentStartCollider 3\n";

TEST_F(ProgressRunTest, BackgroundThenQuitLeavesTheRecordDecryptableWithOpenssl) {
    ASSERT_EQ(Game("frames 2\nbackground\nquit\n").status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY rowid", -1,
                                 &select, nullptr),
              SQLITE_OK);
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);

    std::map<std::string, std::string> record;
    std::vector<std::string> order;
    for (const auto& [key, value] : rows) {
        if (key == "Crashed") {
            EXPECT_EQ(value, "0") << "the plain entry says the run ended cleanly";
            continue;
        }
        const std::string name = OpensslDecrypt(folder, key);
        order.push_back(name);
        record[name] = OpensslDecrypt(folder, value);
    }
    ASSERT_EQ(rows.size(), 53u);
    std::vector<std::string> expected = {"lastPlayedTimestamp", "savedProgress", "isRated",
                                         "isFirstStart",        "deathCount",    "winCount"};
    for (int night = 1; night <= 5; ++night) {
        expected.push_back("escape" + std::to_string(night) + "wins");
        expected.push_back("escape" + std::to_string(night) + "deaths");
    }
    for (const char* name :
         {"greenPeace", "greenPeaceToUpdate", "hospital", "hospitalToUpdate", "brokenBlocks",
          "brokenBlocksToUpdate", "fireman", "firemanToUpdate", "deathsToUpdate",
          "deathsByBombToUpdate", "lastSceneryIndex", "lastKillScareIndex"}) {
        expected.push_back(name);
    }
    for (int i = 0; i < 24; ++i) expected.push_back("A" + std::to_string(i));
    EXPECT_EQ(order, expected);
    EXPECT_EQ(record["isFirstStart"], "True");
    EXPECT_EQ(record["isRated"], "False");
    EXPECT_EQ(record["savedProgress"], "0");
    EXPECT_EQ(record["A0"], "False");
    const long long stamp = std::stoll(record["lastPlayedTimestamp"]);
    EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(std::time(nullptr)), 60.0);
}

TEST_F(ProgressRunTest, ReportsInFlightAtAQuitArriveAfterTheNextStart) {
    // Earned while the sign-in is refused: it waits in the pending counter.
    ASSERT_EQ(Game(kFillTheAir + "quit\n", "--night 1 --games-service fail").status, 0);
    ASSERT_EQ(Saved("hospital"), "1");
    ASSERT_EQ(Saved("hospitalToUpdate"), "1");
    // Signed in, the catch-up sends it; the app closes before the answers come.
    ASSERT_EQ(Game("frames 5\nquit\n").status, 0);
    EXPECT_EQ(ServiceSteps("hospital200"), "0") << "the service never carried the reports out";
    EXPECT_EQ(Saved("hospitalToUpdate"), "1") << "unanswered reports are still pending";
    // The next start sends them again and they arrive, once however often the game starts.
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(Game("frames 20\nquit\n").status, 0);
        for (const char* achievement : {"hospital2", "hospital200", "hospital600"})
            EXPECT_EQ(ServiceSteps(achievement), "1") << achievement << ", start " << start;
        EXPECT_EQ(Saved("hospitalToUpdate"), "0");
    }
}

TEST_F(ProgressRunTest, ReportsThatFailWhileSignedInStayPendingAndArriveLater) {
    const ShellRun run =
        Game(kFillTheAir + "frames 10\nstate\nquit\n", "--night 1 --games-service reports-fail");
    ASSERT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\"isAutenthicated\":true"));
    EXPECT_EQ(Saved("hospital"), "1");
    EXPECT_EQ(Saved("hospitalToUpdate"), "1") << "every report failed";
    EXPECT_EQ(ServiceSteps("hospital2"), "0");
    ASSERT_EQ(Game("frames 20\nquit\n").status, 0);
    for (const char* achievement : {"hospital2", "hospital200", "hospital600"})
        EXPECT_EQ(ServiceSteps(achievement), "1") << achievement;
    EXPECT_EQ(Saved("hospitalToUpdate"), "0");
}

TEST_F(ProgressRunTest, AScriptCommandThatFailsClosesTheGameAsAQuitDoesThenExitsWithTwo) {
    const ShellRun run =
        Game(kFillTheAir + "click NoSuchButton\nstate\n", "--night 1 --games-service fail");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing after the failed line runs";
    std::ifstream err(folder / "stderr.txt");
    EXPECT_THAT(std::string(std::istreambuf_iterator<char>(err), {}),
                HasSubstr("script.txt:5: no active button named \"NoSuchButton\""));
    EXPECT_EQ(StoredText(dataDir / "prefs.db", "Crashed"), "0");
    EXPECT_EQ(Saved("hospital"), "1") << "the run's progress is saved";
    EXPECT_NE(Saved("lastPlayedTimestamp"), "none");
}

TEST_F(ProgressRunTest, LoaderOpensTheMenuAfterItsTimeAndTheStateShowsTheProgress) {
    const ShellRun run = Game("wait 2.6\nstate\nwait 0.2\nstate\nbackground\nstate\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\"scene\":0"));
    const std::string last = run.out.substr(run.out.rfind("{\"frame\""));
    EXPECT_THAT(last, HasSubstr("\"scene\":1"));
    EXPECT_THAT(last, HasSubstr("\"isAutenthicated\":true"));
    EXPECT_THAT(last, HasSubstr("\"isFirstStart\":true"));
    EXPECT_THAT(last, HasSubstr("\"notifications\":[1,2,3]"));
}

TEST_F(ProgressRunTest, RefusedSignInLeavesTheGameSignedOut) {
    const ShellRun run = Game("wait 2.8\nstate\n", "--games-service fail");
    ASSERT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\"isAutenthicated\":false"));
    EXPECT_THAT(run.out, HasSubstr("\"scene\":1"));
}

TEST_F(ProgressRunTest, SecondCopyOnTheSameDataFolderSaysSoAndExitsWithOne) {
    // The first copy plays on until it is told to stop. Its first state line says it is under
    // way, its store open and held; the second starts then.
    std::ofstream(folder / "wait.txt") << "frames 1\nstate\n";
    const std::string binary = std::getenv("GLOAMKEEP_BINARY");
    const std::string game = binary + " --headless --data-dir " + dataDir.string() + " --script " +
                             (folder / "wait.txt").string();
    const std::string first = (folder / "first.txt").string();
    Shell(game + " --keep-running >" + first + " 2>&1 & first=$!; " +
          "for i in $(seq 1200); do grep -q '\"frame\"' " + first +
          " && break; sleep 0.05; done; " + game + " 2>" + (folder / "second.txt").string() +
          "; echo $? > " + (folder / "status.txt").string() + "; kill $first; wait $first");
    std::ifstream statusFile(folder / "status.txt");
    int status = -1;
    statusFile >> status;
    std::ifstream err(folder / "second.txt");
    const std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
