#include "engine/store/PreferenceStore.h"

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

namespace gk {
namespace {

namespace fs = std::filesystem;
using Status = PreferenceStore::OpenStatus;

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
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Rows as SQLite itself sees them in the file, read without the store: (key, value, type).
struct Row {
    std::string key, value, type;
};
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
    sqlite3_close(db);
    return rows;
}

// One whole record: 52 entries that all carry the generation. Lengths change with the generation,
// so a record spans several pages and a torn write would show.
constexpr int recordSize = 52;
std::string EntryValue(int64_t generation, int entry) {
    size_t padding = static_cast<size_t>((generation * 37 + entry * 11) % 200);
    return "generation=" + std::to_string(generation) + ";" +
           std::string(padding, static_cast<char>('a' + generation % 26));
}
void WriteRecord(PreferenceStore& store, int64_t generation) {
    for (int entry = 0; entry < recordSize; ++entry) {
        store.SetString("entry" + std::to_string(entry), EntryValue(generation, entry));
    }
}
// The generation of the one whole record the store holds, or -1 when it holds anything else.
int64_t WholeRecordGeneration(const PreferenceStore& store) {
    if (store.Keys().size() != recordSize) return -1;
    std::string first = store.GetString("entry0");
    int64_t generation = std::atoll(first.c_str() + first.find('=') + 1);
    for (int entry = 0; entry < recordSize; ++entry) {
        if (store.GetString("entry" + std::to_string(entry)) != EntryValue(generation, entry)) {
            return -1;
        }
    }
    return generation;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gk-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        dbPath = dir / "prefs.db";
    }
    void TearDown() override {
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
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c", "b", "d"}));
    EXPECT_EQ(store.GetString("a"), "10");
    EXPECT_EQ(store.GetString("b"), "20");
    EXPECT_FALSE(store.HasKey("unflushed"));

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
    store.SetFloat("third", 1.0f / 3.0f);
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f) << store.GetString("third");
}

TEST_F(PreferenceStoreTest, FlushIsAllOrNothingWhenTheProcessIsKilled) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 60000);
    int roundsPastFirstFlush = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            PreferenceStore store;
            if (store.Open(dbPath).status != Status::Ok) _exit(2);
            for (int64_t generation = 1;; ++generation) {
                WriteRecord(store, generation);
                if (!store.Flush()) _exit(3);
                if (generation == 1 && write(ready[1], "x", 1) != 1) _exit(4);
            }
        }
        close(ready[1]);
        char signal = 0;
        bool childFlushed = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(childFlushed) << "the writer failed before its first flush, status " << status;

        PreferenceStore store;
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        int64_t generation = WholeRecordGeneration(store);
        ASSERT_GE(generation, 1) << "the file holds a mix of records";
        if (generation > 1) ++roundsPastFirstFlush;
    }
    EXPECT_GT(roundsPastFirstFlush, 10) << "the writer was killed too early to test much";
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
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
    unknownFormat[47] = '\xff';  // the schema format number, big-endian at offset 44
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"unknown schema format", unknownFormat},
        {"text file", std::string(300, 'x') + "\nthese are not preferences\n"},
        {"random bytes", noise},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated inside the header page", good.substr(0, 100)},
        {"last page cut off", good.substr(0, good.size() - 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dbPath, c.bytes);
        PreferenceStore store;
        PreferenceStore::OpenResult result = store.Open(dbPath);
        ASSERT_EQ(result.status, Status::DamagedKeptAside) << result.message;
        EXPECT_EQ(result.keptAsidePath, dbPath.string() + ".damaged-1");
        EXPECT_EQ(ReadBytes(result.keptAsidePath), c.bytes) << "the damaged bytes must be kept";
        EXPECT_TRUE(store.Keys().empty());

        store.SetString("fresh", "start");
        ASSERT_TRUE(store.Flush());
        store.Close();
        ASSERT_EQ(store.Open(dbPath).status, Status::Ok);
        EXPECT_EQ(store.GetString("fresh"), "start");
        store.Close();
        fs::remove(dbPath);
        fs::remove(result.keptAsidePath);
    }
}

TEST_F(PreferenceStoreTest, KeptAsideFilesNeverReplaceEarlierOnes) {
    WriteBytes(dir / "prefs.db.damaged-1", "earlier");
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
        if (seteuid(65534) != 0) return 3;
        bool flushed = store.Flush();
        if (seteuid(0) != 0) return 4;
        if (flushed) return 5;
        if (!store.HasPendingWrites() || WholeRecordGeneration(store) != 2) return 6;
        if (ReadBytes(dbPath) != before) return 7;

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
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static inline sqlite3_vfs* unixVfs = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline std::atomic<int> writesLeft{-1};  // -1: unlimited

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        int rc = unixVfs->xOpen(unixVfs, name, wrapper->real, flags, outFlags);
        file->pMethods = wrapper->real->pMethods ? &methods : nullptr;
        return rc;
    }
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
    EXPECT_GT(failures, 3) << "a flush of a whole record takes several writes";
}

TEST_F(PreferenceStoreTest, StoreThatCouldNotOpenWorksInMemoryButCannotFlush) {
    PreferenceStore store;
    PreferenceStore::OpenResult result = store.Open((dir / "missing-folder" / "prefs.db").string());
    EXPECT_EQ(result.status, Status::Error);
    EXPECT_FALSE(result.message.empty());
    store.SetInt("count", 3);
    EXPECT_EQ(store.GetInt("count"), 3);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingWrites());
}

}  // namespace
}  // namespace gk
