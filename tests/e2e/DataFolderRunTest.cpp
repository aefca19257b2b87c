// The data folder as the game meets it from outside: folders that cannot hold the saves, saves
// that can only be read, damaged files, and screenshot names that aim at what is not theirs.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/BinaryFixture.h"

namespace {

using namespace gk::test;
using ::testing::HasSubstr;

// Runs the built game on data folders that are unusable, read-only, damaged or laced with symbolic
// links, then checks its exit status, its messages and the bytes on disk. The tests that need
// saves call SaveProgress() first, and only then damage or rearrange the folder; a later run must
// still report a saved progress of 2. ReadBytes() shows whether a file was touched, and Count()
// shows that a message came once and not merely at least once.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class DataFolderRunTest : public BinaryTest {
protected:
    // A first run that leaves a saved record behind: night 3 played, so the saved progress is 2.
    void SaveProgress() {
        // WriteScript() reuses one file name, so a test's next script replaces this one. That
        // works because Game() returns only after the process has ended.
        const GameRun run = Game(
            Headless("--night 3 --script " + WriteScript("frames 2\nbackground\nquit\n").string()));
        ASSERT_EQ(run.status, 0) << run.err;
    }
};

TEST_F(DataFolderRunTest, AFolderThatCannotHoldTheSavesIsOneLineAndExitOne) {
    std::ofstream(folder / "a-file") << "not a folder";
    // A directory under the lock's name: the folder itself is fine, but the lock cannot be opened
    // as a file.
    fs::create_directories(folder / "lock-is-a-folder" / "prefs.db.lock");
    fs::create_directories(folder / "read-only");
    struct Case {
        const char* name;
        fs::path dataFolder;
        std::string runAs;
    };
    // The 300-character name is over the 255 bytes that common Linux file systems allow for one
    // name, and /proc takes no new files.
    const Case cases[] = {
        {"a regular file", folder / "a-file", ""},
        {"a folder below a file", folder / "a-file" / "below", ""},
        {"an overlong path", folder / std::string(300, 'n'), ""},
        {"a folder of the kernel's", "/proc/self", ""},
        {"a lock that is a folder", folder / "lock-is-a-folder", ""},
        {"a read-only folder with no saves yet", folder / "read-only", AsAnotherUser()},
    };
    const fs::path script = WriteScript("state\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command is spelled out here because Headless() would put in the fixture's own data
        // folder.
        const GameRun run =
            Game("--headless --data-dir " + c.dataFolder.string() + " --script " + script.string(),
                 c.runAs);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "") << "nothing ran";
        ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_THAT(run.err, HasSubstr("gloamkeep: "));
        // The overlong path alone has more than 300 characters, so this holds only if the message
        // shortens it.
        EXPECT_LT(run.err.size(), 300u);
    }
    // The failed start must not leave a lock or a half-made store behind.
    EXPECT_TRUE(fs::is_empty(folder / "read-only"));
}

TEST_F(DataFolderRunTest, SavesThatCanOnlyBeReadArePlayedAndThePlayerIsToldOnce) {
    SaveProgress();
    // With the lock files gone, the next run meets saves that have no locks beside them.
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        if (entry.path().extension() == ".lock") fs::remove(entry.path());
    }
    const std::string before = ReadBytes(dataDir / "prefs.db");
    // The folder is the first run's, which another user may read but not write.
    const GameRun run = Game(
        Headless("--script " + WriteScript("state\nwait 3\nbackground\nstate\nquit\n").string()),
        AsAnotherUser());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // One state comes from the start and one from after the background step, so the loaded
    // progress and the read-only mark must outlast the point where the game goes to the
    // background.
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (const std::string& line : lines) {
        EXPECT_THAT(line, HasSubstr("\"savedProgress\":2,")) << "the saves were loaded";
        EXPECT_THAT(line, HasSubstr("\"storeReadOnly\":true"));
    }
    const std::vector<std::string> problems = ProblemLines(run.err);
    // One problem line for the whole run, although it passes both the start and the background
    // step.
    ASSERT_EQ(problems.size(), 1u) << run.err;
    EXPECT_THAT(problems[0], HasSubstr("prefs.db can be read but not written"));
    EXPECT_THAT(problems[0], HasSubstr("progress will not be kept"));
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing two binary databases.
    EXPECT_TRUE(ReadBytes(dataDir / "prefs.db") == before) << "nothing was written";

    // Run again as the tests' own user, the same folder is writable: the read-only mark belongs to
    // a run and is not saved.
    const GameRun writable = Game(Headless("--script " + WriteScript("state\n").string()));
    EXPECT_THAT(writable.out, HasSubstr("\"storeReadOnly\":false"));
}

TEST_F(DataFolderRunTest, EachDamagedFileIsReportedOnceWithWhatWentOn) {
    SaveProgress();
    std::ofstream(dataDir / "games-service.db", std::ios::trunc) << "garbage";
    // One flipped bit in the store's key index: a page check passes it, the full check does not.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* root = nullptr;
        // SQLite makes this index itself for the table's unique key; rootpage is the number of the
        // page where it begins.
        sqlite3_prepare_v2(db,
                           "SELECT rootpage FROM sqlite_master WHERE name = "
                           "'sqlite_autoindex_preferences_1'",
                           -1, &root, nullptr);
        ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
        const int page = sqlite3_column_int(root, 0);
        sqlite3_finalize(root);
        // Closed before the file is rewritten, so that no open connection works on the changed
        // bytes.
        sqlite3_close(db);
        std::string bytes = ReadBytes(dataDir / "prefs.db");
        // Pages count from 1 and the code takes them as 4096 bytes long, so page 3 would start at
        // byte 8192. Searching from there skips copies of the key on earlier pages.
        const size_t at = bytes.find("Crashed", static_cast<size_t>(page - 1) * 4096);
        ASSERT_NE(at, std::string::npos);
        // Offset 6 is the last letter of "Crashed"; flipping its lowest bit turns "d" into "e".
        // The length stays the same, so the page is still well formed, but the index no longer
        // agrees with the table.
        bytes[at + 6] ^= 1;
        std::ofstream(dataDir / "prefs.db", std::ios::binary | std::ios::trunc) << bytes;
    }
    const GameRun run = Game(Headless("--script " + WriteScript("state\n").string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(run.err, "prefs.db is damaged"), 1) << run.err;
    EXPECT_EQ(Count(run.err, "games-service.db is damaged"), 1) << run.err;
    // Nothing is lost because the rows live in the table and only the index was hit. The 53 is the
    // number of entries stored after SaveProgress(), so it has to change here when the game stores
    // more or fewer.
    EXPECT_THAT(run.err, HasSubstr("carried 53 entries into a new store (lost: nothing)"));
    EXPECT_THAT(run.out, HasSubstr("\"savedProgress\":2,")) << "the progress went on";
    // The damaged store is kept under a new name beside its replacement.
    EXPECT_TRUE(fs::exists(dataDir / "prefs.db.damaged-1"));
}

TEST_F(DataFolderRunTest, ScreenshotsNeverFollowLinksNorWriteOverTheGamesFiles) {
    SaveProgress();
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "precious";
    // Two kinds of link: a folder link that a path would pass through, and a file link that is
    // itself the target. The first is refused, while the second is replaced by a real picture.
    fs::create_directory_symlink(outside, dataDir / "away");
    fs::create_symlink(outside / "victim", dataDir / "link.png");

    const GameRun run = Game(Headless(
        "--size 64x32 --script " +
        WriteScript("frames 1\nscreenshot away/x.png\nscreenshot link.png\nscreenshot prefs.db\n"
                    "screenshot PREFS.DB-journal\nscreenshot games-service.db\n"
                    "screenshot notifications.db.lock\nscreenshot shot.png\n")
            .string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Refused screenshot file name \"away/x.png\": it leads through "
                                   "a symbolic link"));
    // The names cover the store, its SQLite journal, another database and a lock file.
    // "PREFS.DB-journal" is in capitals because the refusal must not depend on case; some file
    // systems treat both spellings as one file.
    for (const char* name :
         {"prefs.db", "PREFS.DB-journal", "games-service.db", "notifications.db.lock"}) {
        EXPECT_THAT(run.err, HasSubstr("Refused screenshot file name \"" + std::string(name) +
                                       "\": it would write over the game's own file"));
    }
    EXPECT_EQ(ReadBytes(outside / "victim"), "precious");
    // Only the victim is in there, so "away/x.png" did not slip through the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::is_symlink(dataDir / "link.png")) << "the link was replaced by the shot";
    // A PNG file starts with one non-text byte followed by the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(ReadBytes(dataDir / "link.png").substr(1, 3), "PNG");
    EXPECT_EQ(ReadBytes(dataDir / "shot.png").substr(1, 3), "PNG");

    // A fresh run is the last proof: the saves load, and no problem is reported.
    const GameRun next = Game(Headless("--script " + WriteScript("state\n").string()));
    EXPECT_THAT(next.out, HasSubstr("\"savedProgress\":2,")) << "the progress is still there";
    EXPECT_TRUE(ProblemLines(next.err).empty()) << next.err;
}

}  // namespace
