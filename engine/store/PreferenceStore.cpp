#include "engine/store/PreferenceStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cstring>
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
    static constexpr char magic[] = "SQLite format 3";  // with its terminating zero, 16 bytes
    static constexpr size_t headerSize = 100;
    char header[headerSize];
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got == 0) return SQLITE_OK;  // an empty file is an empty database
    if (got < static_cast<ssize_t>(headerSize) || std::memcmp(header, magic, sizeof magic) != 0) {
        error = "file is not a database";
        return SQLITE_NOTADB;
    }
    return SQLITE_OK;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    Close();
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& filePath) {
    Close();
    OpenResult result = OpenLocked(filePath);
    switch (result.status) {
        case OpenStatus::Ok:
            browser::PersistKeptFolder();  // a new file, or a hot journal rolled back
            break;
        case OpenStatus::DamagedKeptAside:
            Log::Warning(result.message);
            browser::PersistKeptFolder();
            break;
        case OpenStatus::Locked:
        case OpenStatus::Error:
            Log::Error(result.message);
            CloseDatabase();
            ReleaseLock();
            entries.clear();
            index.clear();
            break;
    }
    return result;
}

PreferenceStore::OpenResult PreferenceStore::OpenLocked(const std::string& filePath) {
    path = filePath;
    OpenResult result;
    if (!AcquireLock(filePath, result)) return result;

    std::string error;
    int rc = CheckHeader(filePath, error);
    if (rc == SQLITE_OK) {
        rc = OpenDatabase(filePath, error);
        if (rc != SQLITE_OK) {
            // Opening reads nothing of the file yet, so this is the folder or the machine.
            result.status = OpenStatus::Error;
            result.message = "Could not open preference store " + filePath + ": " + error;
            return result;
        }
        rc = LoadEntries(error);
    }
    if (rc == SQLITE_OK) {
        result.status = OpenStatus::Ok;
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

    CloseDatabase();
    entries.clear();
    index.clear();
    std::string damage = error;
    std::string asidePath;
    if (!KeepAside(filePath, asidePath, error)) {
        result.status = OpenStatus::Error;
        result.message = "Preference store " + filePath + " is damaged (" + damage +
                         ") and could not be moved aside (" + error + "); it was left untouched";
        return result;
    }
    rc = OpenDatabase(filePath, error);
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
                     asidePath + " and started with empty preferences";
    return result;
}

bool PreferenceStore::AcquireLock(const std::string& filePath, OpenResult& result) {
    std::string lockPath = filePath + ".lock";
    lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0 && (errno == EACCES || errno == EROFS)) {
        lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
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

int PreferenceStore::OpenDatabase(const std::string& filePath, std::string& error) {
    int rc =
        sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        CloseDatabase();
        return rc;
    }
    sqlite3_extended_result_codes(db, 1);
    return SQLITE_OK;
}

// Reads the whole file. Nothing is written before the file has been checked, so a damaged one
// reaches KeepAside exactly as it was found.
int PreferenceStore::LoadEntries(std::string& error) {
    int rc = SQLITE_OK;
    {
        Statement check = Prepare(db, "PRAGMA quick_check", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
            if (verdict == nullptr ||
                std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
                error = std::string("integrity check failed: ") +
                        (verdict ? reinterpret_cast<const char*>(verdict) : "no answer");
                return SQLITE_CORRUPT;
            }
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            error = ErrorText(db, rc);
            return rc;
        }
    }

    bool hasTable = false;
    {
        Statement schema = Prepare(
            db, "SELECT sql FROM sqlite_master WHERE type='table' AND name='preferences'", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(schema.get());
        if (rc == SQLITE_ROW) {
            hasTable = true;
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            error = ErrorText(db, rc);
            return rc;
        }
    }

    if (hasTable) {
        Statement select = Prepare(db, "SELECT key, value FROM preferences ORDER BY rowid", rc);
        if (rc != SQLITE_OK) {
            // A database of some other program that happens to have a table of this name.
            error = "not a preference store: " + ErrorText(db, rc);
            return SQLITE_FORMAT;
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            auto text = [&](int column) {
                const unsigned char* value = sqlite3_column_text(select.get(), column);
                int size = sqlite3_column_bytes(select.get(), column);
                return value ? std::string(reinterpret_cast<const char*>(value), size)
                             : std::string();
            };
            std::string key = text(0);
            if (index.contains(key)) continue;
            entries.push_back({key, text(1)});
            index.emplace(std::move(key), std::prev(entries.end()));
        }
        if (rc != SQLITE_DONE) {
            error = ErrorText(db, rc);
            return rc;
        }
    }

    // Only now that the file has been checked: switching the journal mode may write the header.
    rc = Exec(db, "PRAGMA journal_mode=DELETE");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=EXTRA");
    if (rc == SQLITE_OK && !hasTable) rc = Exec(db, kSchema);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    return SQLITE_OK;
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
    return true;
}

}  // namespace gk
