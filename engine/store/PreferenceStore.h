#pragma once
// The engine's key-value preference store: text values under text keys, kept in one SQLite
// database file and written to it only when Flush is called.
//
// Contract:
// - Open reads the whole file into memory. Every read answers from memory and sees writes that
//   have not been flushed yet. Open logs nothing: its result carries the one line to show.
// - A new file stays empty until the first Flush, which makes its table in the same transaction.
// - Set/Delete calls collect in memory; Flush writes all of them in one transaction, so the file
//   holds either the record before the flush or the one after it, never a mix, whatever moment a
//   crash or a power cut strikes.
// - A failed Flush (full disk, read-only folder) logs one line, returns false and keeps every
//   pending write; the file keeps the last good record and the next Flush tries again.
// - Open trusts nothing in the file: it must pass SQLite's full integrity check and hold exactly
//   the store's own table (or nothing, as a new file does). Anything else is damaged. A damaged
//   file is never deleted or overwritten: it is renamed aside, and the rows that can still be
//   read from it (per key the newest, the one with the highest rowid) are carried into a new
//   store at once.
// - A file that can be read but not written (a read-only file or folder) is loaded as it is and
//   never written: Flush returns false without a line, as the open has said it once.
// - One running copy of the game owns a store; a second one gets Locked and must not touch it.
// - Keys() lists keys in insertion order: the order in which each key was first set, where a key
//   that is deleted and set again moves to the end. The order survives Flush and a reopen.
//
// Not thread-safe: the store is used from the engine's main thread.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace gk {

class PreferenceStore {
public:
    // What the caller means to do with the file. ReadOnly opens without writing anything, not
    // even a lock file; a missing file is then an empty store.
    enum class Access { ReadWrite, ReadOnly };

    enum class OpenStatus {
        Ok,                // the file was read (or created empty)
        DamagedKeptAside,  // the file was damaged; it was renamed aside and its readable entries
                           // carried into a new one
        ReadOnly,          // the file was read but cannot be written: Flush always fails
        Locked,            // another running copy of the game holds the store; nothing was touched
        Error,             // the folder or file could not be used; the store works in memory only
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Error;
        std::string message;        // one line for the log or the player; empty when Ok
        std::string keptAsidePath;  // where a damaged file went (DamagedKeptAside only)

        [[nodiscard]] bool IsOk() const { return status == OpenStatus::Ok; }
    };
    // Whether the result has something to tell: not when all went well, nor when a store that
    // was asked only to read was read (or found missing).
    [[nodiscard]] static bool ShouldReport(const OpenResult& result, Access access) {
        return !result.IsOk() &&
               !(access == Access::ReadOnly && result.status == OpenStatus::ReadOnly);
    }

    PreferenceStore();
    ~PreferenceStore();  // closes without flushing; unflushed writes are dropped
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Closes any open file first.
    [[nodiscard]] OpenResult Open(const std::string& path, Access access = Access::ReadWrite);
    void Close();  // drops unflushed writes, frees the lock
    [[nodiscard]] bool IsOpen() const { return db != nullptr; }
    // The file was loaded but will not be written (OpenStatus::ReadOnly).
    [[nodiscard]] bool IsReadOnly() const { return readOnly; }

    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    // Ints are stored as decimal text; a text that is not a whole 32-bit number reads as the
    // default.
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    // Floats are stored as the shortest decimal text that reads back to the same float, with "."
    // whatever the locale; a text that is not a number reads as the default.
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    [[nodiscard]] bool Flush();  // true when every pending write is on disk
    [[nodiscard]] std::vector<std::string> Keys() const;  // insertion order, see above
    [[nodiscard]] bool HasPendingWrites() const { return deleteAllPending || !pending.empty(); }

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    // How an entry that changed since the last flush must reach the file.
    enum class Pending {
        Update,  // the key keeps its place: update its value (or insert it)
        Append,  // the key is new here: delete any old row and insert it at the end
        Delete,  // the key was removed
    };

    // A row read from a damaged file.
    struct Salvaged {
        int64_t order;
        std::string key;
        std::string value;
    };
    // What could be read from a damaged file, and what could not.
    struct Salvage {
        std::vector<Salvaged> rows;  // per key the newest, oldest first
        size_t olderCopies = 0;      // rows of a key that a newer one replaced
        size_t emptyRows = 0;        // rows without a text key and a text value
        bool tableRead = false;      // a preference table was found and read
        bool unreadablePages = false;

        [[nodiscard]] std::string LossText() const;  // what could not be carried over
    };

    OpenResult OpenChecked(const std::string& path, Access access);
    bool AcquireLock(const std::string& path, bool writable, OpenResult& result);
    void ReleaseLock();
    int OpenDatabase(const std::string& path, bool writable, std::string& error);
    int CheckFile(std::string& error);
    int LoadEntries(std::string& error);
    int MakeWritable(bool createSchema, std::string& error);
    static Salvage SalvageRows(const std::string& path);
    int WriteSalvaged(const Salvage& salvage, std::string& error);
    bool KeepAside(const std::string& path, std::string& asidePath, std::string& error);
    void CloseDatabase();
    bool WritePending(std::string& error);

    const Entry* Find(std::string_view key) const;

    sqlite3* db = nullptr;
    int lockFd = -1;
    bool readOnly = false;
    bool schemaPresent = false;  // the file holds the store's table (a new file does not yet)
    std::string path;
    std::list<Entry> entries;  // the store as the game sees it, in insertion order
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    std::unordered_map<std::string, Pending> pending;
    bool deleteAllPending = false;
};

}  // namespace gk
