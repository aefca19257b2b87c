#pragma once
// A disk that loses its power, for SQLite: a file system over SQLite's own unix one that passes
// every change on to the real files and records it, and knows what the disk has been told to
// keep (synced) and what it has only been given. At a cut the power goes before a chosen change:
// that change and every later one fail, and Restore then leaves the files as a disk would after
// the power came back, as SQLite's own crash tests model it:
// - every write, truncation, creation or deletion that was not synced is lost (a deletion or
//   creation is synced with its folder, as SQLite asks; a creation also by the file's first sync);
// - with Loss::TornPage, the last unsynced write, a page, is also half there: its first sectors
//   reached the disk and the rest did not.
//
// Syncs are recorded but not passed on: the real disk's durability plays no part here, and the
// test stays fast. While it lives it is SQLite's default file system. One at a time.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace gk::test {

class PowerCutVfs {
public:
    enum class Loss { Unsynced, TornPage };

    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The power goes before the change of that number, counting from 0 at this call (writes,
    // truncations, syncs and deletions count); a negative number keeps the power on.
    void ArmCut(int64_t change);
    [[nodiscard]] bool PowerFailed() const { return failed; }
    [[nodiscard]] int64_t ChangesSinceArmed() const { return changes; }
    [[nodiscard]] int64_t WritesRecorded() const { return writesRecorded; }

    // With every file closed: puts on disk what the power cut left and powers on again. Returns
    // the number of unsynced changes thrown away.
    int64_t Restore(Loss loss, std::mt19937& random);
    // With every file closed: what is on disk now is what the disk holds.
    void Forget();

private:
    struct Change {
        enum class Kind { Write, Truncate } kind;
        int64_t offset;  // a write's offset, a truncation's size
        std::string bytes;
        int64_t sequence;  // across all files, to find the last one
    };
    struct FileState {
        bool durableExists = false;
        std::string durable;           // the content as of its last sync
        std::vector<Change> unsynced;  // since then, in order
        bool existsNow = false;
    };
    struct File;
    struct Methods;

    FileState& Track(const std::string& path);
    void SyncFolder();
    bool Change();  // counts a change; false when the power is (now) off

    static inline PowerCutVfs* current = nullptr;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs* vfs = nullptr;
    std::map<std::string, FileState> files;
    int64_t cutAt = -1;
    int64_t changes = 0;
    int64_t sequence = 0;
    int64_t writesRecorded = 0;
    bool failed = false;
};

}  // namespace gk::test
