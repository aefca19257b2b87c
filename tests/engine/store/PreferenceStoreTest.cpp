/*
 * Drives a preference store through real SQLite files in a fresh folder per test, and compares
 * what the store answers with what SQLite alone finds in the file. Records carry a generation
 * number, so a test can tell one whole save from a mix of two. The trouble is brought about on
 * real files: a writer killed at work, a disk that fills up, edited or cut files, foreign schemas,
 * missing permissions and a second process. Tests that change user do so in a forked child, whose
 * exit code says which check failed; they have to start as root.
 */
#include "engine/store/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/store/StoreRecord.h"

namespace gk {
namespace {

namespace fs = std::filesystem;
using namespace gk::test;
using Status = PreferenceStore::OpenStatus;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs body in a forked child and returns its exit code (or 128 + signal). The child never
// returns into the test framework.
int RunInChild(const std::function<int()>& body) {
    pid_t child = fork();
    // _exit skips the exit handlers and buffered output copied from the parent, which would
    // otherwise run or be written twice. Objects made inside body are still destroyed, since body
    // returns first.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by signal 9 gives 137, so body's own codes stay small to remain distinct.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Rows as SQLite itself sees them in the file, read without the store: (key, value, type).
struct Row {
    std::string key, value, type;
};
// Names the "unix" file system, so the reading goes round one that a test has made the default. It
// is opened for writing because SQLite must be able to roll back a journal left by an interrupted
// save. A file without the table gives no rows.
std::vector<Row> RowsOnDisk(const fs::path& path) {
    sqlite3* db = nullptr;
    std::vector<Row> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value, typeof(value) FROM preferences ORDER BY rowid",
                           -1, &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW) {
            auto text = [&](int column) {
                return std::string(
                    reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
            };
            rows.push_back({text(0), text(1), text(2)});
        }
        sqlite3_finalize(select);
    }
    // SQLite hands back a handle even when the open fails, and that handle has to be closed too,
    // so this stands outside the condition.
    sqlite3_close(db);
    return rows;
}

// Runs SQL on the file with SQLite alone, as another program would; false when it fails.
bool RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              "unix") == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The first line a pragma answers on the file ("ok" when a check passes).
std::string PragmaAnswer(const fs::path& path, const std::string& pragma) {
    sqlite3* db = nullptr;
    std::string answer;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK &&
        sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

// Flips one bit where the store's key index holds key, as a failing disk would: the table
// still holds the row, but the index no longer finds it.
void FlipBitInKeyIndex(const fs::path& path, const std::string& key) {
    const int pageSize = std::stoi(PragmaAnswer(path, "page_size"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix");
    sqlite3_stmt* root = nullptr;
    // This is the name SQLite itself gives the index behind the table's primary key.
    sqlite3_prepare_v2(db,
                       "SELECT rootpage FROM sqlite_master WHERE name = "
                       "'sqlite_autoindex_preferences_1'",
                       -1, &root, nullptr);
    // A failed ASSERT leaves this helper only, with the test marked as failed; it also needs the
    // function to return void.
    ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
    const int page = sqlite3_column_int(root, 0);
    sqlite3_finalize(root);
    sqlite3_close(db);

    std::string bytes = ReadBytes(path);
    // Pages are numbered from 1: with 4096-byte pages, page 3 starts at byte 8192. Searching from
    // there skips copies of the key in earlier pages, such as one in the table itself.
    const size_t start = static_cast<size_t>(page - 1) * pageSize;
    const size_t at = bytes.find(key, start);
    ASSERT_LT(at + key.size(), start + pageSize) << "the key is not on the index's page";
    // Changes the last letter and not the length, so the page stays well formed: "counter" becomes
    // "countes".
    bytes[at + key.size() - 1] ^= 1;
    WriteBytes(path, bytes);
}

// Each test has a folder of its own, so lock files, journals and files kept aside can be listed
// exactly and cannot leak into another test.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gk-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        dbPath = dir / "prefs.db";
    }
    void TearDown() override {
        // Tests may leave the folder read-only, and a user other than root could not empty it
        // then.
        chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
    }
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path dbPath;
};

TEST_F(PreferenceStoreTest, ReadsSeeWritesThatAreNotFlushedYet) {
    PreferenceStore store;
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    store.SetString("name", "Ösel");
    store.SetInt("lives", -3);
    store.SetFloat("volume", 0.1f);
    store.SetString("gone", "x");
    // Set and deleted before any flush: the key must leave no trace in Keys or in the three rows
    // checked below.
    store.DeleteKey("gone");

    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("name", "fallback"), "Ösel");
    EXPECT_EQ(store.GetString("gone", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("lives", 7), -3);
    EXPECT_EQ(store.GetFloat("volume", 7.0f), 0.1f);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"name", "lives", "volume"}));
    EXPECT_TRUE(RowsOnDisk(dbPath).empty()) << "nothing may reach the file before Flush";

    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(RowsOnDisk(dbPath).size(), 3u);
    EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(PreferenceStoreTest, ANewFileGetsItsTableWithItsFirstFlush) {
    {
        // The block ends the store's life, and with it its lock, before the same file is opened
        // again.
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        ASSERT_TRUE(store.Flush()) << "nothing to write";
        // file_size throws for a missing file, so this also shows that Open made one.
        EXPECT_EQ(fs::file_size(dbPath), 0u) << "a start that writes nothing writes nothing";
    }
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok) << "an empty file is a new store";
        store.SetString("night", "2");
        ASSERT_TRUE(store.Flush());
        store.SetString("night", "3");
        ASSERT_TRUE(store.Flush()) << "and the table is made once";
    }
    PreferenceStore store;
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    EXPECT_EQ(store.GetString("night"), "3");
    EXPECT_EQ(RowsOnDisk(dbPath).size(), 1u);
}

TEST_F(PreferenceStoreTest, FlushedWritesSurviveAReopenInInsertionOrder) {
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.SetString("c", "3");
        ASSERT_TRUE(store.Flush());
        store.SetString("a", "10");  // keeps its place
        store.DeleteKey("b");
        store.SetString("b", "20");  // deleted and set again: moves to the end
        store.SetString("d", "4");
        ASSERT_TRUE(store.Flush());
        store.SetString("unflushed", "lost");  // dropped by the close
    }
    PreferenceStore store;
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    // After the first flush the order is a, b, c. Setting a leaves it in place, b goes and comes
    // back behind c, and d follows.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c", "b", "d"}));
    EXPECT_EQ(store.GetString("a"), "10");
    EXPECT_EQ(store.GetString("b"), "20");
    EXPECT_FALSE(store.HasKey("unflushed"));

    // The two must be kept in order within one flush: were the deletion applied last, the new key
    // would go with the old ones.
    store.DeleteAll();
    store.SetString("after", "all");
    ASSERT_TRUE(store.Flush());
    store.Close();
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(PreferenceStoreTest, IntsAreStoredAsDecimalTextThatSqliteReadsDirectly) {
    PreferenceStore store;
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    store.SetInt("negative", -42);
    store.SetInt("largest", INT_MAX);
    store.SetInt("smallest", INT_MIN);
    ASSERT_TRUE(store.Flush());

    std::vector<Row> rows = RowsOnDisk(dbPath);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "-42");
    EXPECT_EQ(rows[1].value, "2147483647");
    EXPECT_EQ(rows[2].value, "-2147483648");
    // typeof tells text from a number that merely prints the same, so a column that turned the
    // values into integers would be caught here.
    for (const Row& row : rows) EXPECT_EQ(row.type, "text") << row.key;
}

TEST_F(PreferenceStoreTest, NumbersThatDoNotParseReadAsTheDefault) {
    PreferenceStore store;
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    struct Case {
        const char* text;
        int32_t asInt;
        float asFloat;
    };
    // The whole text has to parse and fit. "12abc" fails for both types; 2147483648 is one more
    // than INT_MAX, so it fails as an int but reads as a float; "2.5" and "1e3" are floats only.
    // The default 99 equals no parsed value, so falling back cannot be mistaken for a result.
    const Case cases[] = {
        {"12", 12, 12.0f},    {"-7", -7, -7.0f},  {"2.5", 99, 2.5f},
        {"12abc", 99, 99.0f}, {"", 99, 99.0f},    {"2147483648", 99, 2147483648.0f},
        {"1e3", 99, 1000.0f}, {"ten", 99, 99.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.SetString("number", c.text);
        EXPECT_EQ(store.GetInt("number", 99), c.asInt);
        EXPECT_EQ(store.GetFloat("number", 99.0f), c.asFloat);
    }
    // One third needs more than six digits to come back: 0.333333 would read as a different float.
    store.SetFloat("third", 1.0f / 3.0f);
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f) << store.GetString("third");
}

TEST_F(PreferenceStoreTest, FlushIsAllOrNothingWhenTheProcessIsKilled) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 60000);
    int roundsPastFirstFlush = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child reports its first flush through this pipe, so the delay before the kill starts
        // once a whole record is in the file.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            PreferenceStore store;
            if (store.Open(dbPath).status != Status::Ok) _exit(2);
            // Ends only by the kill or an _exit, so the child never reaches the parent's code
            // below.
            for (int64_t generation = 1;; ++generation) {
                WriteRecord(store, generation);
                if (!store.Flush()) _exit(3);
                if (generation == 1 && write(ready[1], "x", 1) != 1) _exit(4);
            }
        }
        // The parent has to close its writing end: if the child dies before its first flush, read
        // then returns 0 instead of waiting forever.
        close(ready[1]);
        char signal = 0;
        bool childFlushed = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure that it is gone, with its files and lock released,
        // before the store is opened below.
        waitpid(child, &status, 0);
        ASSERT_TRUE(childFlushed) << "the writer failed before its first flush, status " << status;

        PreferenceStore store;
        // This is the first open after the kill, so a journal left half way has to be dealt with
        // here. The next round goes on with the same file.
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        int64_t generation = WholeRecordGeneration(store);
        ASSERT_GE(generation, 1) << "the file holds a mix of records";
        // This round's first flush put generation 1 in the file, so a higher number shows that a
        // later flush was completed before the kill.
        if (generation > 1) ++roundsPastFirstFlush;
    }
    EXPECT_GT(roundsPastFirstFlush, 10) << "the writer was killed too early to test much";
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndOnlyItsReadableEntriesGoOn) {
    // A real store file to damage.
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        WriteRecord(store, 5);
        ASSERT_TRUE(store.Flush());
    }
    const std::string good = ReadBytes(dbPath);
    ASSERT_GT(good.size(), 8192u) << "the record should span several pages";
    fs::remove(dbPath);

    std::string noise(6000, '\0');
    std::mt19937 rng(7);
    for (char& c : noise) c = static_cast<char>(rng());
    std::string unknownFormat = good;
    // Offsets 44 to 47 hold the number with its low byte last. SQLite knows formats 1 to 4, so 255
    // is refused.
    unknownFormat[47] = '\xff';  // the schema format number, big-endian at offset 44
    std::string unwritable = good;
    // Byte 18 is the write version and byte 19 the read version; with only the first one raised,
    // SQLite can still read the rows.
    unwritable[18] = 'A';  // a file format version that SQLite reads but never writes
    struct Case {
        const char* name;
        std::string bytes;
        bool someCarried;  // rows of the record can still be read from it
    };
    // The last case removes one page at SQLite's default size of 4096 bytes, and some entries must
    // still be read; the file cut in half is expected to give none.
    const Case cases[] = {
        {"unknown schema format", unknownFormat, false},
        {"a format version that cannot be written", unwritable, true},
        {"text file", std::string(300, 'x') + "\nthese are not preferences\n", false},
        {"random bytes", noise, false},
        {"truncated to half", good.substr(0, good.size() / 2), false},
        {"truncated inside the header page", good.substr(0, 100), false},
        {"last page cut off", good.substr(0, good.size() - 4096), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dbPath, c.bytes);
        PreferenceStore store;
        PreferenceStore::OpenResult result = store.Open(dbPath);
        ASSERT_EQ(result.status, Status::DamagedKeptAside) << result.message;
        EXPECT_EQ(result.keptAsidePath, dbPath.string() + ".damaged-1");
        EXPECT_EQ(ReadBytes(result.keptAsidePath), c.bytes) << "the damaged bytes must be kept";
        EXPECT_THAT(result.message, HasSubstr("is damaged"));
        EXPECT_EQ(result.message.find('\n'), std::string::npos);
        // What went on is the record's own, entry by entry; nothing is made up.
        EXPECT_EQ(store.Keys().empty(), !c.someCarried) << result.message;
        for (const std::string& key : store.Keys()) {
            // Keys have the form entry7: substr(5) leaves "7", and the value must be the one entry
            // 7 had in generation 5.
            EXPECT_EQ(store.GetString(key), EntryValue(5, std::stoi(key.substr(5)))) << key;
        }
        // No flush has been asked for yet, so Open itself must have written the carried entries.
        EXPECT_EQ(RowsOnDisk(dbPath).size(), store.Keys().size()) << "carried into the new file";

        store.SetString("fresh", "start");
        ASSERT_TRUE(store.Flush());
        store.Close();
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        EXPECT_EQ(store.GetString("fresh"), "start");
        store.Close();
        // Both files go, so the next case starts without a store and is again kept aside under
        // number 1.
        fs::remove(dbPath);
        fs::remove(result.keptAsidePath);
    }
}

TEST_F(PreferenceStoreTest, KeptAsideFilesNeverReplaceEarlierOnes) {
    WriteBytes(dir / "prefs.db.damaged-1", "earlier");
    // Number 1 is taken by a file and number 2 by a journal alone. Were the damaged file named
    // damaged-2, SQLite would take the old journal for its own, so 3 is the first free number.
    WriteBytes(dir / "prefs.db.damaged-2-journal", "a journal without its file");
    WriteBytes(dbPath, "broken once");
    WriteBytes(dir / "prefs.db-journal", "its journal");
    {
        PreferenceStore store;
        PreferenceStore::OpenResult result = store.Open(dbPath);
        ASSERT_EQ(result.status, Status::DamagedKeptAside) << result.message;
        EXPECT_EQ(result.keptAsidePath, dbPath.string() + ".damaged-3");
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.db.damaged-1"), "earlier");
    EXPECT_EQ(ReadBytes(dir / "prefs.db.damaged-2-journal"), "a journal without its file");
    EXPECT_EQ(ReadBytes(dir / "prefs.db.damaged-3"), "broken once");
    EXPECT_EQ(ReadBytes(dir / "prefs.db.damaged-3-journal"), "its journal")
        << "a journal must travel with its damaged file";
}

TEST_F(PreferenceStoreTest, SecondCopyOfTheGameIsLockedOutAndTouchesNothing) {
    PreferenceStore owner;
    ASSERT_EQ(owner.Open(dbPath).status, Status::Ok);
    WriteRecord(owner, 1);
    ASSERT_TRUE(owner.Flush());
    const std::string before = ReadBytes(dbPath);
    const std::vector<std::string> filesBefore = FilesInDir();

    // The child has a copy of owner from the fork but ends by _exit, so that copy's destructor
    // does not run there.
    int childResult = RunInChild([&] {
        PreferenceStore second;
        PreferenceStore::OpenResult result = second.Open(dbPath);
        if (result.status != Status::Locked) return 1;
        if (result.message.empty()) return 2;
        second.SetString("intruder", "x");
        return second.Flush() ? 3 : 0;
    });
    EXPECT_EQ(childResult, 0);

    PreferenceStore sameProcess;
    // A second store in the same process is a case of its own: POSIX record locks belong to the
    // process and would not hold it off.
    EXPECT_EQ(sameProcess.Open(dbPath).status, Status::Locked);

    EXPECT_EQ(ReadBytes(dbPath), before);
    EXPECT_EQ(FilesInDir(), filesBefore);
    EXPECT_EQ(WholeRecordGeneration(owner), 1);

    owner.Close();
    EXPECT_EQ(RunInChild([&] {
                  PreferenceStore next;
                  return next.Open(dbPath).status == Status::Ok ? 0 : 1;
              }),
              0)
        << "the lock must go with its owner";
}

TEST_F(PreferenceStoreTest, FlushToAReadOnlyFolderFailsAndKeepsTheWrites) {
    // Root ignores folder permissions, so the child drops to "nobody" around the flush.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    int childResult = RunInChild([&] {
        PreferenceStore store;
        if (store.Open(dbPath).status != Status::Ok) return 1;
        WriteRecord(store, 1);
        if (!store.Flush()) return 2;
        const std::string before = ReadBytes(dbPath);

        WriteRecord(store, 2);
        // Only the effective user changes, so the real one stays root and seteuid(0) can take the
        // rights back. Without root to start with, the child ends with 3.
        if (seteuid(65534) != 0) return 3;
        bool flushed = store.Flush();
        if (seteuid(0) != 0) return 4;
        if (flushed) return 5;
        if (!store.HasPendingWrites() || WholeRecordGeneration(store) != 2) return 6;
        if (ReadBytes(dbPath) != before) return 7;

        // The writes are not repeated here; this flush has to save those kept from the failed one.
        if (!store.Flush()) return 8;  // the folder is writable again
        store.Close();
        if (store.Open(dbPath).status != Status::Ok) return 9;
        return WholeRecordGeneration(store) == 2 ? 0 : 10;
    });
    EXPECT_EQ(childResult, 0);
}

// A file system that fills up: wraps SQLite's unix files and fails every write with SQLITE_FULL
// once a set number of writes has gone through.
struct FullDisk {
    // SQLite allocates szOsFile bytes, which Install sets to hold this wrapper and the unix file
    // object right behind it. base has to stay first for the cast in Real.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static inline sqlite3_vfs* unixVfs = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    // Counts down over all files together, so a journal's writes use up the allowance as well as
    // the database's. At 0 each further write fails until the count is set again.
    static inline std::atomic<int> writesLeft{-1};  // -1: unlimited

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        int rc = unixVfs->xOpen(unixVfs, name, wrapper->real, flags, outFlags);
        file->pMethods = wrapper->real->pMethods ? &methods : nullptr;
        return rc;
    }
    // Ties the file system to a scope: a failed ASSERT returns from the test at once, and the
    // destructor still puts the unix one back.
    struct Installed {
        Installed() { Install(); }
        ~Installed() { Uninstall(); }
    };
    static void Install() {
        unixVfs = sqlite3_vfs_find("unix");
        vfs = *unixVfs;
        vfs.zName = "gk-full-disk";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + unixVfs->szOsFile;
        vfs.xOpen = Open;
        methods.iVersion = 1;
        methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        methods.xRead = [](sqlite3_file* f, void* data, int size, sqlite3_int64 offset) {
            return Real(f)->pMethods->xRead(Real(f), data, size, offset);
        };
        methods.xWrite = [](sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
            int left = writesLeft.load();
            // Checked before the write, so a refused one leaves the file as it was. A negative
            // count skips both branches and is not changed.
            if (left == 0) return SQLITE_FULL;
            if (left > 0) writesLeft = left - 1;
            return Real(f)->pMethods->xWrite(Real(f), data, size, offset);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods.xSync = [](sqlite3_file* f, int flags) {
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods.xLock = [](sqlite3_file* f, int lock) {
            return Real(f)->pMethods->xLock(Real(f), lock);
        };
        methods.xUnlock = [](sqlite3_file* f, int lock) {
            return Real(f)->pMethods->xUnlock(Real(f), lock);
        };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) {
            return Real(f)->pMethods->xSectorSize(Real(f));
        };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        sqlite3_vfs_register(&vfs, 1);  // the store opens with the default file system
    }
    static void Uninstall() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(unixVfs, 1);
        writesLeft = -1;
    }
};

TEST_F(PreferenceStoreTest, FullDiskAtAnyPointOfAFlushKeepsTheOldRecordAndTheWrites) {
    FullDisk::Installed fullDisk;
    // Let the disk fill up after 0, 1, 2, ... writes of the flush, until one flush fits.
    int failures = 0;
    // With 0 allowed the first write of the flush fails, with 1 the second, and so on, so the save
    // is interrupted one write later in each round.
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE("writes allowed: " + std::to_string(allowed));
        fs::remove(dbPath);
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        WriteRecord(store, 1);
        ASSERT_TRUE(store.Flush());

        WriteRecord(store, 2);
        FullDisk::writesLeft = allowed;
        bool flushed = store.Flush();
        FullDisk::writesLeft = -1;
        if (flushed) break;
        ++failures;
        EXPECT_TRUE(store.HasPendingWrites());
        EXPECT_EQ(WholeRecordGeneration(store), 2) << "pending writes must stay readable";
        {
            // What another opener finds on disk now (rolling back a journal left behind).
            std::vector<Row> rows = RowsOnDisk(dbPath);
            ASSERT_EQ(rows.size(), static_cast<size_t>(recordSize));
            for (int entry = 0; entry < recordSize; ++entry) {
                ASSERT_EQ(rows[entry].value, EntryValue(1, entry)) << "entry " << entry;
            }
        }
        ASSERT_TRUE(store.Flush()) << "the next flush must try again";
        store.Close();
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        ASSERT_EQ(WholeRecordGeneration(store), 2);
        ASSERT_LT(allowed, 1000) << "the flush never fitted";
    }
    // failures equals the number allowed when the flush fitted, so this asks for at least four
    // failing points: after 0, 1, 2 and 3 writes.
    EXPECT_GT(failures, 3) << "a flush of a whole record takes several writes";
}

TEST_F(PreferenceStoreTest, AnIndexThatLostARowIsCaughtAndTheCountKeepsGrowing) {
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        WriteRecord(store, 1);
        store.SetInt("counter", 0);
        ASSERT_TRUE(store.Flush());
    }
    FlipBitInKeyIndex(dbPath, "counter");
    // quick_check does not compare the index with the table, while integrity_check does; the two
    // answers together show that the damage is of the kind meant.
    ASSERT_EQ(PragmaAnswer(dbPath, "quick_check"), "ok") << "the damage a page check misses";
    ASSERT_NE(PragmaAnswer(dbPath, "integrity_check"), "ok");

    // Three runs of the game, each adding 30 to what it loaded.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        PreferenceStore store;
        // The first run finds the damage and goes on in a new file with counter 0, so the runs
        // save 30, 60 and 90. A count read as missing would start again from the default.
        const PreferenceStore::OpenResult result = store.Open(dbPath);
        if (run == 1) {
            ASSERT_EQ(result.status, Status::DamagedKeptAside) << result.message;
            EXPECT_THAT(result.message, HasSubstr("integrity check failed"));
            // The record's entries and the counter come to 53, so the row that the index no longer
            // finds must have been carried too.
            EXPECT_THAT(result.message, HasSubstr("carried 53 entries into a new store"));
            EXPECT_THAT(result.message, HasSubstr("(lost: nothing)"));
        } else {
            ASSERT_EQ(result.status, Status::Ok) << result.message;
        }
        // The extra key makes it no whole record, so -1 is the right answer here and one entry is
        // checked as a sample.
        EXPECT_EQ(WholeRecordGeneration(store), -1) << "53 entries with the counter";
        EXPECT_EQ(store.GetString("entry7"), EntryValue(1, 7));
        store.SetInt("counter", store.GetInt("counter") + 30);
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store;
    ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
    EXPECT_EQ(store.GetInt("counter"), 90);
    EXPECT_EQ(PragmaAnswer(dbPath, "integrity_check"), "ok");
}

TEST_F(PreferenceStoreTest, OfTwoRowsOfAKeyBehindADamagedIndexTheNewerGoesOn) {
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        store.SetString("first", "1");
        // The key to be damaged lies between two others, so the order checked at the end shows
        // which of its rows was kept.
        store.SetInt("counter", 0);
        store.SetString("last", "2");
        ASSERT_TRUE(store.Flush());
    }
    FlipBitInKeyIndex(dbPath, "counter");
    // A save through the damaged index finds no row of the key and adds a second one.
    ASSERT_TRUE(RunSql(dbPath, "INSERT INTO preferences (key, value) VALUES ('counter', '30')"));
    // The unique check looked for "counter" in the index, which now holds "countes", so the insert
    // met no conflict: first, counter 0, last and counter 30 make four.
    ASSERT_EQ(RowsOnDisk(dbPath).size(), 4u);

    PreferenceStore store;
    const PreferenceStore::OpenResult result = store.Open(dbPath);
    ASSERT_EQ(result.status, Status::DamagedKeptAside) << result.message;
    EXPECT_THAT(result.message, HasSubstr("carried 3 entries"));
    EXPECT_THAT(result.message, HasSubstr("(lost: 1 older copy of an entry)"));
    EXPECT_EQ(store.GetInt("counter"), 30);
    // The newer row was added last, so counter comes at the end; the older row would have put it
    // second.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"first", "last", "counter"}));
    EXPECT_EQ(RowsOnDisk(dbPath).size(), 3u);
}

TEST_F(PreferenceStoreTest, ForeignAndDefectiveSchemasAreKeptAsideWithTheirReadableRows) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<std::pair<std::string, std::string>> carried;
    };
    // Where a key comes twice the later row wins and also sets the place: a=1, b=2, a=3 gives b,
    // then a. In the loose table only ('c', '3') has text in both columns, so the other rows are
    // left out. The trigger would empty the table on each insert, so it must not come along into
    // the new store.
    const Case cases[] = {
        {"another program's database",
         "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 3);",
         {}},
        {"no primary key",
         "CREATE TABLE preferences (key TEXT NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO preferences VALUES ('a', '1'), ('b', '2'), ('a', '3');",
         {{"b", "2"}, {"a", "3"}}},
        {"a third column",
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, "
         "extra TEXT NOT NULL); INSERT INTO preferences VALUES ('a', '1', 'x');",
         {{"a", "1"}}},
        {"no rowid",
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
         "WITHOUT ROWID; INSERT INTO preferences VALUES ('a', '1');",
         {{"a", "1"}}},
        {"a trigger beside the store's table",
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
         "INSERT INTO preferences VALUES ('a', '1');"
         "CREATE TRIGGER wipe AFTER INSERT ON preferences BEGIN DELETE FROM preferences; END;",
         {{"a", "1"}}},
        {"a view of that name", "CREATE VIEW preferences AS SELECT 'a' AS key, '1' AS value;", {}},
        {"nulls and numbers in a loose table",
         "CREATE TABLE preferences (key, value); INSERT INTO preferences VALUES ('a', NULL), "
         "(NULL, 'b'), ('c', '3'), ('d', 4), (5, 'e');",
         {{"c", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunSql(dbPath, c.sql));
        const std::string bytes = ReadBytes(dbPath);

        PreferenceStore store;
        const PreferenceStore::OpenResult result = store.Open(dbPath);
        ASSERT_EQ(result.status, Status::DamagedKeptAside) << result.message;
        EXPECT_THAT(result.message, HasSubstr("not the store's own schema"));
        // Rows were read out of it, yet the file kept aside must be the same byte for byte.
        EXPECT_EQ(ReadBytes(result.keptAsidePath), bytes);
        std::vector<std::pair<std::string, std::string>> loaded;
        for (const std::string& key : store.Keys()) loaded.emplace_back(key, store.GetString(key));
        EXPECT_EQ(loaded, c.carried) << result.message;

        store.SetString("fresh", "start");
        ASSERT_TRUE(store.Flush()) << "a store in a checked file takes saves";
        store.Close();
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        EXPECT_EQ(store.Keys().size(), c.carried.size() + 1);
        store.Close();
        fs::remove(dbPath);
        fs::remove(result.keptAsidePath);
    }
}

TEST_F(PreferenceStoreTest, AStoreThatCanBeReadButNotWrittenIsLoadedAndNeverWritten) {
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        WriteRecord(store, 4);
        ASSERT_TRUE(store.Flush());
    }
    fs::remove(dir / "prefs.db.lock");
    const std::string before = ReadBytes(dbPath);
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
        const char* why;
    };
    // In the second case the folder is open to all, so "nobody" can create files beside the store
    // and the file's own mode is what stops it.
    const Case cases[] = {
        {"a read-only folder with no lock file yet", 0555, 0644, "its folder cannot be written"},
        {"a read-only file", 0777, 0444, "the file cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(dir.c_str(), c.folderMode), 0);
        ASSERT_EQ(chmod(dbPath.c_str(), c.fileMode), 0);
        // Root writes anywhere, so the child opens the store as "nobody".
        const int childResult = RunInChild([&] {
            // The group goes first: once the user is no longer root, setegid to another group
            // would be refused.
            if (setegid(65534) != 0 || seteuid(65534) != 0) return 1;
            PreferenceStore store;
            const PreferenceStore::OpenResult result = store.Open(dbPath);
            if (result.status != Status::ReadOnly || !store.IsReadOnly()) return 2;
            if (result.message.find(c.why) == std::string::npos) return 3;
            if (result.message.find("progress will not be kept") == std::string::npos) return 4;
            if (WholeRecordGeneration(store) != 4) return 5;
            WriteRecord(store, 5);
            // A read-only store still takes writes in memory: the flush fails, they stay pending,
            // and the next line reads them back.
            if (store.Flush() || !store.HasPendingWrites()) return 6;
            return WholeRecordGeneration(store) == 5 ? 0 : 7;
        });
        EXPECT_EQ(childResult, 0);
        EXPECT_EQ(ReadBytes(dbPath), before);
        ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
        // A lock file made by the child must not be left for the next case, nor for the file list
        // checked at the end.
        fs::remove(dir / "prefs.db.lock");
    }

    // Damaged and in a read-only folder: it cannot be put aside, so what it holds is played with.
    std::string damaged = before;
    damaged.resize(damaged.size() - 4096);
    WriteBytes(dbPath, damaged);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    EXPECT_EQ(RunInChild([&] {
                  if (setegid(65534) != 0 || seteuid(65534) != 0) return 1;
                  PreferenceStore store;
                  const PreferenceStore::OpenResult result = store.Open(dbPath);
                  if (result.status != Status::ReadOnly) return 2;
                  if (result.message.find("is damaged") == std::string::npos) return 3;
                  if (store.Keys().empty()) return 4;
                  for (const std::string& key : store.Keys()) {
                      if (store.GetString(key) != EntryValue(4, std::stoi(key.substr(5)))) return 5;
                  }
                  return 0;
              }),
              0);
    EXPECT_EQ(ReadBytes(dbPath), damaged);
    // Neither a lock file, a journal nor a copy kept aside may have been added.
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"prefs.db"}));
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheStoreIsAnErrorAndTouchesNothing) {
    WriteBytes(dir / "file", "not a folder");
    fs::create_directory(dir / "locked");
    // A folder by the lock's name, so that the lock cannot be opened as a file for writing.
    fs::create_directory(dir / "locked" / "prefs.db.lock");
    fs::create_directory(dir / "readonly");
    ASSERT_EQ(chmod((dir / "readonly").c_str(), 0555), 0);
    struct Case {
        const char* name;
        fs::path path;
        bool asNobody;
    };
    const Case cases[] = {
        {"its folder is a file", dir / "file" / "prefs.db", false},
        {"its lock is a folder", dir / "locked" / "prefs.db", false},
        {"the store is a folder", dir / "locked", false},
        {"a read-only folder without a store", dir / "readonly" / "prefs.db", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunInChild([&] {
                      if (c.asNobody && (setegid(65534) != 0 || seteuid(65534) != 0)) return 1;
                      PreferenceStore store;
                      const PreferenceStore::OpenResult result = store.Open(c.path);
                      if (result.status != Status::Error) return 2;
                      if (result.message.empty() || result.message.find('\n') != std::string::npos)
                          return 3;
                      return 0;
                  }),
                  0);
    }
    EXPECT_TRUE(fs::is_empty(dir / "readonly"));
    PreferenceStore store;
    EXPECT_EQ(store.Open(dir / "readonly" / "prefs.db", PreferenceStore::Access::ReadOnly).status,
              Status::ReadOnly)
        << "a caller that only reads gets an empty store";
    EXPECT_FALSE(store.Flush() && store.HasPendingWrites());
}

TEST_F(PreferenceStoreTest, StoreThatCouldNotOpenWorksInMemoryButCannotFlush) {
    PreferenceStore store;
    // The parent folder does not exist, and Open must report that as an error.
    PreferenceStore::OpenResult result = store.Open((dir / "missing-folder" / "prefs.db").string());
    EXPECT_EQ(result.status, Status::Error);
    EXPECT_FALSE(result.message.empty());
    store.SetInt("count", 3);
    EXPECT_EQ(store.GetInt("count"), 3);
    // The value stays readable and pending, so the caller can go on with the store; only saving is
    // refused.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingWrites());
}

}  // namespace
}  // namespace gk
