#include "engine/store/PreferenceStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/platform/BrowserStorage.h"

// Durability and atomicity.
//
// The file uses SQLite's rollback journal (journal_mode=DELETE) with synchronous=EXTRA, which is
// synchronous=FULL plus a sync of the folder after the journal is deleted. A flush is one
// transaction: SQLite first copies the pages it will change into prefs.db-journal and syncs it,
// then writes the new pages into the database and syncs it, and finally deletes the journal,
// which is the commit point. A crash or power cut before that point leaves a hot journal that the
// next open rolls back (the old record); after it, the new record is complete on disk.
//
// We prefer the rollback journal to WAL here: the store is a handful of rows flushed when the
// app goes to the background, so WAL's faster commits buy nothing, while the rollback journal
// leaves a single self-contained file at rest (no -wal/-shm beside it that must travel with it)
// and needs no shared-memory file, which not every phone folder supports well.
//
// What an open trusts.
//
// Nothing in the file. quick_check only looks at the pages one by one: a file whose index lost a
// row (one flipped bit) passes it, and then every save inserts a duplicate row beside the one the
// index no longer finds while every load reads the stale one. So the open runs the full
// integrity_check, which also matches every index against its table (it reads the whole file,
// which is small: see bench/StoreBench.cpp), and accepts only the store's own schema, so that a
// foreign table, a missing key or an extra column is caught at the open rather than failing
// every flush for ever. The connection is defensive and trusts no schema, so nothing stored in
// a file can run. A damaged file's rows are read by table scans that never use an index, from
// both ends, and the newest row of each key goes on in a new file.
//
// Exclusion of a second running copy.
//
// The store holds an flock() on "<path>.lock" for its whole lifetime, taken before the database
// is even opened. SQLite's own locks only cover single transactions, and its fcntl() locks are
// per process (a second connection in the same process would not be excluded, and closing any
// descriptor of the file drops them). flock() belongs to the open file description, so any other
// opener, in another process or this one, fails at once with EWOULDBLOCK; the kernel releases it
// when the owner dies, even by SIGKILL, so no stale lock survives a crash. Holding it from the
// start also covers the damaged-file check and rename, so two copies starting together can never
// rename each other's file. The lock file itself is never deleted (that would open a race).

namespace gk {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) text += std::string(" (") + detail + ")";
    }
    return text;
}

// Whether a failure while reading the file comes from what is in it (damage) rather than from
// the machine around it (locks, memory, the disk, permissions). SQLite reports some damage, such
// as an unknown schema format, only as a plain SQLITE_ERROR.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Whether this process may write there (a read-only mount counts as not).
bool CanWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string FolderOf(const std::string& filePath) {
    const size_t slash = filePath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : filePath.substr(0, slash);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return value ? std::string(reinterpret_cast<const char*>(value), size) : std::string();
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// More rows than any store holds: a damaged file cannot keep a salvage going for ever.
constexpr size_t kMaxSalvaged = 1000000;

// Moves from to a name that does not exist yet; never replaces an existing file.
bool MoveWithoutReplacing(const std::string& from, const std::string& to, int& error) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    error = errno;
    if (error == EEXIST) return false;
    // No hard links on this file system (FAT cards and the like). We hold the store's lock, so no
    // other copy of the game can create the target between the check and the rename.
    if (Exists(to)) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = FromChars(first, last, value);
    return ec == std::errc() && end == last;
}

// A file that is not empty and does not start like an SQLite database is damaged. It is caught
// here, before SQLite opens it: SQLite would delete a journal beside it that it cannot read.
int CheckHeader(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SQLITE_OK;  // missing: SQLite creates it; unreadable: SQLite reports it
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "it is not a regular file";
        return SQLITE_CANTOPEN;
    }
    static constexpr char magic[] = "SQLite format 3";  // with its terminating zero, 16 bytes
    static constexpr size_t headerSize = 100;
    char header[headerSize];
    ssize_t got = ::read(fd, header, sizeof header);
    const int readError = errno;
    ::close(fd);
    if (got < 0) {
        error = std::strerror(readError);
        return SQLITE_IOERR;
    }
    if (got == 0) return SQLITE_OK;  // an empty file is an empty database
    if (got < static_cast<ssize_t>(headerSize) || std::memcmp(header, magic, sizeof magic) != 0) {
        error = "file is not a database";
        return SQLITE_NOTADB;
    }
    // A file format version above 2 (rollback journal 1, WAL 2) makes SQLite read the file but
    // refuse every write, so every save would fail.
    if (static_cast<uint8_t>(header[18]) > 2) {
        error = "its format version " + std::to_string(static_cast<uint8_t>(header[18])) +
                " cannot be written";
        return SQLITE_FORMAT;
    }
    return SQLITE_OK;
}

// The bytes of a damaged file as SQLite can best read them: the page count in its header is set
// to the pages the file really holds, as a file cut short (a lost last page) otherwise reads as
// nothing at all. Empty when the file cannot be a database or is too large to be a store.
std::string SalvageImage(const std::string& path) {
    constexpr std::uintmax_t kMostBytes = 64u << 20;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size < 100 || size > kMostBytes) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    const auto byte = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]));
    };
    uint32_t pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};
    const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize);
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));
    return bytes;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    Close();
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& filePath, Access access) {
    Close();
    OpenResult result = OpenChecked(filePath, access);
    switch (result.status) {
        case OpenStatus::Ok:
        case OpenStatus::DamagedKeptAside:
            // A new file, a hot journal rolled back, or rows carried into a new store: the
            // browser's copy of the folder follows at once.
            browser::PersistKeptFolder();
            break;
        case OpenStatus::Locked:
        case OpenStatus::Error:
            CloseDatabase();
            ReleaseLock();
            entries.clear();
            index.clear();
            readOnly = false;
            break;
        default:
            break;
    }
    return result;
}

PreferenceStore::OpenResult PreferenceStore::OpenChecked(const std::string& filePath,
                                                         Access access) {
    path = filePath;
    OpenResult result;
    const bool exists = Exists(filePath);
    const bool folderWritable = CanWrite(FolderOf(filePath));
    bool writable =
        access == Access::ReadWrite && folderWritable && (!exists || CanWrite(filePath));
    if (!writable && !exists) {
        if (access == Access::ReadOnly) {
            readOnly = true;
            result.status = OpenStatus::ReadOnly;
            result.message =
                "Preference store " + filePath + " does not exist; opened it empty and read-only";
        } else {
            result.status = OpenStatus::Error;
            result.message =
                "Could not create preference store " + filePath + ": its folder cannot be written";
        }
        return result;
    }
    if (!AcquireLock(filePath, writable, result)) return result;

    std::string error;
    int rc = CheckHeader(filePath, error);
    if (rc == SQLITE_OK) {
        rc = OpenDatabase(filePath, writable, error);
        if (rc != SQLITE_OK) {
            // Opening reads nothing of the file yet, so this is the folder or the machine.
            result.status = OpenStatus::Error;
            result.message = "Could not open preference store " + filePath + ": " + error;
            return result;
        }
        // SQLite opens a file it may not write read-only, whatever it was asked.
        if (sqlite3_db_readonly(db, "main") == 1) writable = false;
        rc = CheckFile(error);
        if (rc == SQLITE_OK) rc = LoadEntries(error);
        // A new file gets its table with its first flush, in the same transaction: a start
        // that writes nothing writes nothing, and one that does pays for one transaction.
        if (rc == SQLITE_OK && writable) rc = MakeWritable(false, error);
    }
    const std::string cannotWrite = access == Access::ReadOnly ? "it was opened read-only"
                                    : folderWritable           ? "the file cannot be written"
                                                               : "its folder cannot be written";
    if (rc == SQLITE_OK) {
        readOnly = !writable;
        result.status = readOnly ? OpenStatus::ReadOnly : OpenStatus::Ok;
        if (readOnly) {
            result.message = "Preference store " + filePath + " can be read but not written (" +
                             cannotWrite + "): progress will not be kept";
        }
        return result;
    }
    if (IsBusy(rc)) {
        // Another program (not a copy of the game, which would have hit our lock) holds SQLite's
        // own lock. Leave the file alone.
        result.status = OpenStatus::Locked;
        result.message = "Preference store " + filePath + " is in use by another program: " + error;
        return result;
    }
    if (!IsDamage(rc)) {
        result.status = OpenStatus::Error;
        result.message = "Could not open preference store " + filePath + ": " + error;
        return result;
    }

    // Damaged: whatever can still be read goes on, in a new file beside the damaged one.
    CloseDatabase();
    const Salvage salvage = SalvageRows(filePath);
    entries.clear();
    index.clear();
    const std::string damage = error;
    if (!writable) {
        // It cannot be put aside, so what could be read is played with and nothing is written.
        for (const Salvaged& row : salvage.rows) {
            entries.push_back({row.key, row.value});
            index.emplace(row.key, std::prev(entries.end()));
        }
        readOnly = true;
        result.status = OpenStatus::ReadOnly;
        result.message = "Preference store " + filePath + " is damaged (" + damage +
                         ") and cannot be written (" + cannotWrite + "): loaded its " +
                         Count(salvage.rows.size(), "readable entry", "readable entries") +
                         " (lost: " + salvage.LossText() + "); progress will not be kept";
        return result;
    }
    std::string asidePath;
    if (!KeepAside(filePath, asidePath, error)) {
        result.status = OpenStatus::Error;
        result.message = "Preference store " + filePath + " is damaged (" + damage +
                         ") and could not be moved aside (" + error + "); it was left untouched";
        return result;
    }
    rc = OpenDatabase(filePath, true, error);
    if (rc == SQLITE_OK) rc = MakeWritable(true, error);
    if (rc == SQLITE_OK) rc = WriteSalvaged(salvage, error);
    if (rc == SQLITE_OK) rc = LoadEntries(error);
    if (rc != SQLITE_OK) {
        result.status = OpenStatus::Error;
        result.message = "Preference store " + filePath + " was damaged and kept as " + asidePath +
                         ", but a new one could not be created: " + error;
        return result;
    }
    result.status = OpenStatus::DamagedKeptAside;
    result.keptAsidePath = asidePath;
    result.message = "Preference store " + filePath + " is damaged (" + damage + "); kept it as " +
                     asidePath + " and carried " + Count(entries.size(), "entry", "entries") +
                     " into a new store (lost: " + salvage.LossText() + ")";
    return result;
}

bool PreferenceStore::AcquireLock(const std::string& filePath, bool writable, OpenResult& result) {
    std::string lockPath = filePath + ".lock";
    if (writable) {
        lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (!writable || (lockFd < 0 && (errno == EACCES || errno == EROFS))) {
        lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        // A store that is only read needs no lock of its own: it writes nothing a running copy
        // could meet. When one exists it is still honoured.
        if (lockFd < 0 && !writable) return true;
    }
    if (lockFd < 0) {
        result.status = OpenStatus::Error;
        result.message =
            "Could not open preference store lock " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    // In a browser flock() always succeeds: the page's claim on its kept folder stands in for it
    // between tabs.
    const bool claimedElsewhere = !browser::MayOpen(filePath);
    if (claimedElsewhere || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = claimedElsewhere ? EWOULDBLOCK : errno;
        ::close(lockFd);
        lockFd = -1;
        if (error == EWOULDBLOCK) {
            result.status = OpenStatus::Locked;
            result.message =
                "Preference store " + filePath + " is in use by another running copy of the game";
        } else {
            result.status = OpenStatus::Error;
            result.message =
                "Could not lock preference store " + filePath + ": " + std::strerror(error);
        }
        return false;
    }
    return true;
}

void PreferenceStore::ReleaseLock() {
    if (lockFd >= 0) {
        ::flock(lockFd, LOCK_UN);
        ::close(lockFd);
        lockFd = -1;
    }
}

int PreferenceStore::OpenDatabase(const std::string& filePath, bool writable, std::string& error) {
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(filePath.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        CloseDatabase();
        return rc;
    }
    sqlite3_extended_result_codes(db, 1);
    // The file comes from outside: nothing in its schema may run functions or change the
    // connection, and damaged cells are caught as they are read.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    Exec(db, "PRAGMA cell_size_check=ON");
    return SQLITE_OK;
}

// The whole file must check, and its schema be exactly the store's (or empty, as a new file is).
// Nothing is written before this, so a damaged file reaches KeepAside exactly as it was found.
int PreferenceStore::CheckFile(std::string& error) {
    int rc = SQLITE_OK;
    {
        Statement check = Prepare(db, "PRAGMA integrity_check(1)", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc == SQLITE_ROW) {
            const char* verdict =
                reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
                error = "integrity check failed: " + Shortened(verdict ? verdict : "no answer");
                return SQLITE_CORRUPT;
            }
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            error = ErrorText(db, rc);
            return rc;
        }
    }

    Statement schema = Prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", rc);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    int objects = 0;
    bool table = false, key = false;
    while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(schema.get(), column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        const std::string type = text(0), name = text(1), sql = text(3);
        const bool isTable = type == "table" && name == "preferences" && sql == kSchema;
        const bool isKey = type == "index" && name == "sqlite_autoindex_preferences_1" &&
                           text(2) == "preferences" &&
                           sqlite3_column_type(schema.get(), 3) == SQLITE_NULL;
        if (!isTable && !isKey) {
            error = "not the store's own schema: it holds " + type + " " + Quoted(name) +
                    (sql.empty() ? "" : " as " + Quoted(sql));
            return SQLITE_FORMAT;
        }
        table = table || isTable;
        key = key || isKey;
        ++objects;
    }
    if (rc != SQLITE_DONE) {
        error = ErrorText(db, rc);
        return rc;
    }
    if (objects != 0 && !(objects == 2 && table && key)) {
        error = "not the store's own schema: its preference table is incomplete";
        return SQLITE_FORMAT;
    }
    schemaPresent = objects != 0;
    return SQLITE_OK;
}

// Reads the checked file.
int PreferenceStore::LoadEntries(std::string& error) {
    if (!schemaPresent) return SQLITE_OK;
    int rc = SQLITE_OK;
    Statement select = Prepare(db, "SELECT key, value FROM preferences ORDER BY rowid", rc);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        if (index.contains(key)) continue;
        entries.push_back({key, ColumnText(select.get(), 1)});
        index.emplace(std::move(key), std::prev(entries.end()));
    }
    if (rc != SQLITE_DONE) {
        error = ErrorText(db, rc);
        return rc;
    }
    return SQLITE_OK;
}

// Makes a checked file ready for flushes: the durability settings (switching the journal mode
// may write the header, so only now) and, when asked, the table of a new file.
int PreferenceStore::MakeWritable(bool createSchema, std::string& error) {
    int rc = Exec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=EXTRA");
    if (rc == SQLITE_OK && createSchema) rc = Exec(db, kSchema);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    if (createSchema) schemaPresent = true;
    return SQLITE_OK;
}

// Reads every row that can still be read from a damaged file, from a copy in memory: a table
// scan from each end (a damaged page stops a scan, so the other end reaches the rows behind it),
// never through an index, which may be the damaged part. Only a real table named preferences is
// read, on a defensive connection: nothing else in a foreign file runs.
PreferenceStore::Salvage PreferenceStore::SalvageRows(const std::string& filePath) {
    Salvage salvage;
    std::string image = SalvageImage(filePath);
    if (image.empty()) return salvage;
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(copy);
        return salvage;
    }
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(copy, sqlite3_close);
    sqlite3_db_config(copy, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (bytes == nullptr) return salvage;
    std::memcpy(bytes, image.data(), image.size());
    if (sqlite3_deserialize(copy, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                            static_cast<sqlite3_int64>(image.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        return salvage;
    }
    Exec(copy, "PRAGMA cell_size_check=ON");
    int rc = SQLITE_OK;
    {
        Statement table = Prepare(
            copy, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'preferences'", rc);
        if (rc != SQLITE_OK || sqlite3_step(table.get()) != SQLITE_ROW) return salvage;
    }
    struct Row {
        bool complete;
        std::string key, value;
    };
    std::map<int64_t, Row> rows;
    auto scan = [&](const char* sql, bool withRowid) {
        int prepared = SQLITE_OK;
        Statement select = Prepare(copy, sql, prepared);
        if (prepared != SQLITE_OK) return false;
        int64_t next = 0;
        int step;
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW && rows.size() < kMaxSalvaged) {
            const int64_t order = withRowid ? sqlite3_column_int64(select.get(), 0) : next++;
            // The store holds text only: anything else is damage, and is not made into text.
            const bool complete = sqlite3_column_type(select.get(), 1) == SQLITE_TEXT &&
                                  sqlite3_column_type(select.get(), 2) == SQLITE_TEXT;
            rows.try_emplace(
                order, Row{complete, ColumnText(select.get(), 1), ColumnText(select.get(), 2)});
        }
        if (step != SQLITE_DONE && step != SQLITE_ROW) salvage.unreadablePages = true;
        return true;
    };
    if (scan("SELECT rowid, key, value FROM preferences NOT INDEXED", true)) {
        if (salvage.unreadablePages) {
            scan("SELECT rowid, key, value FROM preferences NOT INDEXED ORDER BY rowid DESC", true);
        }
    } else if (!scan("SELECT NULL, key, value FROM preferences NOT INDEXED", false)) {
        return salvage;  // no key and value columns
    }
    salvage.tableRead = true;

    // Per key the newest row, then in the order they were written.
    std::unordered_map<std::string, int64_t> newest;
    for (const auto& [order, row] : rows) {
        if (!row.complete) {
            ++salvage.emptyRows;
            continue;
        }
        auto [found, added] = newest.try_emplace(row.key, order);
        if (!added) {
            found->second = order;
            ++salvage.olderCopies;
        }
    }
    for (const auto& [order, row] : rows) {
        if (row.complete && newest.at(row.key) == order)
            salvage.rows.push_back({order, row.key, row.value});
    }
    return salvage;
}

int PreferenceStore::WriteSalvaged(const Salvage& salvage, std::string& error) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    {
        Statement insert = Prepare(db, "INSERT INTO preferences (key, value) VALUES (?1, ?2)", rc);
        for (size_t i = 0; rc == SQLITE_OK && i < salvage.rows.size(); ++i) {
            const Salvaged& row = salvage.rows[i];
            sqlite3_reset(insert.get());
            sqlite3_bind_text(insert.get(), 1, row.key.data(), static_cast<int>(row.key.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(insert.get(), 2, row.value.data(), static_cast<int>(row.value.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(insert.get());
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    }
    return rc;
}

std::string PreferenceStore::Salvage::LossText() const {
    if (!tableRead) return "whatever it held, as no preference table in it could be read";
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (olderCopies > 0)
        add(Count(olderCopies, "older copy of an entry", "older copies of entries"));
    if (emptyRows > 0)
        add(Count(emptyRows, "row without a text key and value",
                  "rows without a text key and value"));
    if (unreadablePages) add("the rows on pages that could not be read");
    return text.empty() ? "nothing" : text;
}

bool PreferenceStore::KeepAside(const std::string& filePath, std::string& asidePath,
                                std::string& error) {
    for (int n = 1;; ++n) {
        std::string candidate = filePath + ".damaged-" + std::to_string(n);
        // The side files of a candidate count as taken too, so a kept-aside file never meets a
        // journal that is not its own.
        if (Exists(candidate + "-journal") || Exists(candidate + "-wal")) continue;
        int code = 0;
        if (MoveWithoutReplacing(filePath, candidate, code)) {
            asidePath = candidate;
            break;
        }
        if (code != EEXIST) {
            error = std::strerror(code);
            return false;
        }
    }
    // A journal left beside the damaged file belongs to it and must go with it: left behind, it
    // would be rolled into the new, empty database.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::string side = filePath + suffix;
        if (!Exists(side)) continue;
        int code = 0;
        if (!MoveWithoutReplacing(side, asidePath + suffix, code)) {
            error = "could not move " + side + ": " + std::strerror(code);
            return false;
        }
    }
    return true;
}

void PreferenceStore::CloseDatabase() {
    if (db != nullptr) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

void PreferenceStore::Close() {
    CloseDatabase();
    ReleaseLock();
    readOnly = false;
    schemaPresent = false;
    entries.clear();
    index.clear();
    pending.clear();
    deleteAllPending = false;
}

const PreferenceStore::Entry* PreferenceStore::Find(std::string_view key) const {
    auto found = index.find(std::string(key));
    return found == index.end() ? nullptr : &*found->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = Find(key);
    return entry ? entry->value : std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::string name(key);
    auto found = index.find(name);
    if (found != index.end()) {
        found->second->value = value;
        // A key added since the last flush stays an append.
        auto [change, added] = pending.try_emplace(name, Pending::Update);
        if (!added && change->second != Pending::Append) change->second = Pending::Update;
        return;
    }
    entries.push_back({name, std::string(value)});
    index.emplace(name, std::prev(entries.end()));
    pending[name] = Pending::Append;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Entry* entry = Find(key);
    int32_t value = 0;
    if (entry == nullptr || !ParseWhole(entry->value, value)) return defaultValue;
    return value;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    SetString(key, std::to_string(value));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = Find(key);
    float value = 0.0f;
    if (entry == nullptr || !ParseWhole(entry->value, value)) return defaultValue;
    return value;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    char buffer[64];
    auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
    SetString(key, ec == std::errc() ? std::string_view(buffer, end - buffer) : "0");
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::string name(key);
    auto found = index.find(name);
    if (found == index.end()) return;
    entries.erase(found->second);
    index.erase(found);
    pending[name] = Pending::Delete;
}

void PreferenceStore::DeleteAll() {
    entries.clear();
    index.clear();
    pending.clear();
    deleteAllPending = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries) keys.push_back(entry.key);
    return keys;
}

bool PreferenceStore::Flush() {
    size_t changes = pending.size() + (deleteAllPending ? 1 : 0);
    if (readOnly) return changes == 0;  // the open has said once that nothing will be kept
    if (db == nullptr) {
        if (changes == 0) return true;
        Log::Error("Could not save preferences: the store " +
                   (path.empty() ? "was never opened" : path + " is not open") + "; " +
                   std::to_string(changes) + " changes kept in memory");
        return false;
    }
    if (changes == 0) return true;

    std::string error;
    if (!WritePending(error)) {
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        Log::Error("Could not save preferences to " + path + ": " + error + "; " +
                   std::to_string(changes) + " changes kept for the next save");
        return false;
    }
    pending.clear();
    deleteAllPending = false;
    browser::PersistKeptFolder();
    return true;
}

// Writes every pending change in one transaction; on failure the caller rolls back.
bool PreferenceStore::WritePending(std::string& error) {
    auto fail = [&](int rc) {
        error = ErrorText(db, rc);
        return false;
    };
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc);
    if (!schemaPresent) {
        rc = Exec(db, kSchema);
        if (rc != SQLITE_OK) return fail(rc);
    }

    if (deleteAllPending) {
        rc = Exec(db, "DELETE FROM preferences");
        if (rc != SQLITE_OK) return fail(rc);
    }

    Statement remove = Prepare(db, "DELETE FROM preferences WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return fail(rc);
    Statement insert = Prepare(db, "INSERT INTO preferences (key, value) VALUES (?1, ?2)", rc);
    if (rc != SQLITE_OK) return fail(rc);
    Statement update = Prepare(db,
                               "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               rc);
    if (rc != SQLITE_OK) return fail(rc);

    auto run = [&](sqlite3_stmt* statement, const std::string& key, const std::string* value) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value != nullptr) {
            sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()),
                              SQLITE_STATIC);
        }
        int stepRc = sqlite3_step(statement);
        return stepRc == SQLITE_DONE ? SQLITE_OK : stepRc;
    };

    for (const auto& [key, kind] : pending) {
        if (kind != Pending::Delete) continue;
        rc = run(remove.get(), key, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // Walk the entries in their order, so appended keys get rowids in the order they were added.
    for (const Entry& entry : entries) {
        auto found = pending.find(entry.key);
        if (found == pending.end()) continue;
        if (found->second == Pending::Append) {
            rc = run(remove.get(), entry.key, nullptr);
            if (rc == SQLITE_OK) rc = run(insert.get(), entry.key, &entry.value);
        } else {
            rc = run(update.get(), entry.key, &entry.value);
        }
        if (rc != SQLITE_OK) return fail(rc);
    }
    remove.reset();
    insert.reset();
    update.reset();

    rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) return fail(rc);
    schemaPresent = true;
    return true;
}

}  // namespace gk
