/*
 * Stands between SQLite and its unix file system: writes, truncations and deletions are first
 * counted, then done on the real files, then noted in a model kept per path. The model pairs the
 * content that would survive a cut with the changes not yet synced; Sync moves those changes into
 * that content, and Restore rewrites the real files from it. SQLite's callbacks are static and
 * find their object through current, so the constructor sets it before registering and the
 * destructor clears it after unregistering.
 */
#include "tests/engine/store/PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gk::test {
namespace {

// Lays bytes over content from offset on and never shortens it. A gap is filled with zeros, as in
// a sparse file: 3 bytes of content and 2 bytes at offset 5 give 7 bytes, with zeros at 3 and 4.
void Apply(std::string& content, int64_t offset, const std::string& bytes) {
    const size_t at = static_cast<size_t>(offset);
    if (content.size() < at + bytes.size()) content.resize(at + bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// SQLite's file object, with the real one behind it.
struct PowerCutVfs::File {
    // Must stay the first member: SQLite knows the object as a sqlite3_file, and the casts in
    // Methods rely on both having one address.
    sqlite3_file base;
    sqlite3_file* real;
    FileState* state;  // none for SQLite's nameless temporary files
};

struct PowerCutVfs::Methods {
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static FileState* State(sqlite3_file* file) { return reinterpret_cast<File*>(file)->state; }

    static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
    static int Read(sqlite3_file* file, void* data, int size, sqlite3_int64 offset) {
        return Real(file)->pMethods->xRead(Real(file), data, size, offset);
    }
    static int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
        // Counted before the real call, so the change at which the power goes never touches the
        // real file.
        if (!current->Change()) return SQLITE_IOERR_WRITE;
        const int rc = Real(file)->pMethods->xWrite(Real(file), data, size, offset);
        if (rc == SQLITE_OK && State(file) != nullptr) {
            // The bytes are copied, since the buffer is SQLite's and may be reused after the call.
            State(file)->unsynced.push_back(
                {Change::Kind::Write, offset,
                 std::string(static_cast<const char*>(data), static_cast<size_t>(size)),
                 current->sequence++});
            ++current->writesRecorded;
        }
        return rc;
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        if (!current->Change()) return SQLITE_IOERR_TRUNCATE;
        const int rc = Real(file)->pMethods->xTruncate(Real(file), size);
        if (rc == SQLITE_OK && State(file) != nullptr) {
            State(file)->unsynced.push_back(
                {Change::Kind::Truncate, size, std::string(), current->sequence++});
        }
        return rc;
    }
    static int Sync(sqlite3_file* file, int) {
        if (!current->Change()) return SQLITE_IOERR_FSYNC;
        FileState* state = State(file);
        if (state == nullptr) return SQLITE_OK;
        // The order matters: a 4-byte write followed by a truncation to 0 leaves nothing, while
        // the reverse would leave 4 bytes.
        for (const auto& change : state->unsynced) {
            if (change.kind == Change::Kind::Write) {
                Apply(state->durable, change.offset, change.bytes);
            } else {
                state->durable.resize(static_cast<size_t>(change.offset), '\0');
            }
        }
        state->unsynced.clear();
        if (!state->durableExists) {
            // A new file's first sync syncs its folder too (SQLite asks it for its journals).
            state->durableExists = true;
            current->SyncFolder();
        }
        return SQLITE_OK;
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int lock) {
        return Real(file)->pMethods->xLock(Real(file), lock);
    }
    static int Unlock(sqlite3_file* file, int lock) {
        return Real(file)->pMethods->xUnlock(Real(file), lock);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* argument) {
        return Real(file)->pMethods->xFileControl(Real(file), op, argument);
    }
    static int SectorSize(sqlite3_file* file) {
        return Real(file)->pMethods->xSectorSize(Real(file));
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }

    static const sqlite3_io_methods* Table() {
        static const sqlite3_io_methods table = [] {
            sqlite3_io_methods methods{};
            // Version 1 has no shared-memory or memory-mapping methods, so file content is read
            // and written through the methods set here alone.
            methods.iVersion = 1;
            methods.xClose = Close;
            methods.xRead = Read;
            methods.xWrite = Write;
            methods.xTruncate = Truncate;
            methods.xSync = Sync;
            methods.xFileSize = FileSize;
            methods.xLock = Lock;
            methods.xUnlock = Unlock;
            methods.xCheckReservedLock = CheckReservedLock;
            methods.xFileControl = FileControl;
            methods.xSectorSize = SectorSize;
            methods.xDeviceCharacteristics = DeviceCharacteristics;
            return methods;
        }();
        return &table;
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* wrapper = reinterpret_cast<File*>(file);
        // The real file object lies right behind the wrapper in the one block SQLite allocates;
        // szOsFile, set in the constructor, reserves room for both.
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        wrapper->state = nullptr;
        // Has to come before xOpen: Track reads the disk at first sight, and a file that xOpen had
        // just created would pass for one that was there before.
        FileState* state = name != nullptr ? &current->Track(name) : nullptr;
        const int rc = current->real->xOpen(current->real, name, wrapper->real, flags, outFlags);
        // SQLite calls xClose even after a failed open if pMethods is set, so it stays null when
        // the real open left it null.
        file->pMethods = wrapper->real->pMethods ? Table() : nullptr;
        if (rc == SQLITE_OK && state != nullptr) {
            if (!state->existsNow && (flags & SQLITE_OPEN_CREATE) != 0) {
                // Made anew: empty now, whatever the disk still holds under its name.
                state->unsynced.push_back({Change::Kind::Truncate, 0, {}, current->sequence++});
            }
            state->existsNow = true;
            wrapper->state = state;
        }
        return rc;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
        if (!current->Change()) return SQLITE_IOERR_DELETE;
        FileState& state = current->Track(name);
        // The folder's sync is the model's, as a file's is.
        const int rc = current->real->xDelete(current->real, name, 0);
        if (rc != SQLITE_OK) return rc;
        // The durable content stays until the folder is synced, so Restore can bring the file back
        // after a cut.
        state.existsNow = false;
        state.unsynced.clear();
        if (syncFolder) current->SyncFolder();
        return rc;
    }
};

PowerCutVfs::PowerCutVfs() {
    current = this;
    real = sqlite3_vfs_find("unix");
    static sqlite3_vfs layer;
    layer = *real;
    layer.zName = "gk-power-cut";
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.xOpen = Methods::Open;
    layer.xDelete = Methods::Delete;
    vfs = &layer;
    sqlite3_vfs_register(vfs, 1);  // the store opens with the default file system
}

PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(vfs);
    // Unregistering the default hands that role to another file system, so the unix one is made
    // the default again.
    sqlite3_vfs_register(real, 1);
    current = nullptr;
}

PowerCutVfs::FileState& PowerCutVfs::Track(const std::string& path) {
    auto [found, added] = files.try_emplace(path);
    if (added) {
        // What the disk holds at the first sight of a file is taken as synced.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            found->second.durableExists = true;
            found->second.existsNow = true;
            found->second.durable.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    return found->second;
}

// The folder's entries are on disk as they are now: deleted files are gone for good.
void PowerCutVfs::SyncFolder() {
    for (auto& [path, state] : files) {
        if (!state.existsNow) {
            state.durableExists = false;
            state.durable.clear();
        }
    }
}

// With cutAt 2, changes 0 and 1 pass and the third call fails. From then on failed decides, so
// later calls fail too and changes stays at 2.
bool PowerCutVfs::Change() {
    if (failed) return false;
    if (cutAt >= 0 && changes == cutAt) {
        failed = true;
        return false;
    }
    ++changes;
    return true;
}

void PowerCutVfs::ArmCut(int64_t change) {
    cutAt = change;
    changes = 0;
    failed = false;
}

int64_t PowerCutVfs::Restore(Loss loss, std::mt19937& random) {
    // The last write the disk was given and not told to keep.
    FileState* tornFile = nullptr;
    // The keyword struct is needed: inside the class the method Change hides the type of the same
    // name.
    const struct Change* torn = nullptr;
    for (auto& [path, state] : files) {
        for (const auto& change : state.unsynced) {
            if (change.kind == Change::Kind::Write && (!torn || change.sequence > torn->sequence)) {
                torn = &change;
                tornFile = &state;
            }
        }
    }
    int64_t lost = 0;
    for (auto& [path, state] : files) {
        lost += static_cast<int64_t>(state.unsynced.size());
        if (!state.durableExists) {
            std::remove(path.c_str());
            continue;
        }
        std::string content = state.durable;
        if (loss == Loss::TornPage && &state == tornFile) {
            // Its first sectors reached the disk, the rest did not.
            constexpr size_t kSector = 512;
            const size_t size = torn->bytes.size();
            size_t kept = 0;
            // At least one sector is kept and at least one lost: 4096 bytes are 8 sectors, of
            // which 1 to 7 stay, 512 to 3584 bytes. A write of 600 bytes counts as 2 sectors and
            // keeps 512.
            if (size > kSector) {
                const size_t sectors = (size + kSector - 1) / kSector;
                kept = kSector * std::uniform_int_distribution<size_t>(1, sectors - 1)(random);
            } else {
                kept = std::uniform_int_distribution<size_t>(0, size - 1)(random);
            }
            Apply(content, torn->offset, torn->bytes.substr(0, kept));
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    // Comes last, since torn and tornFile point into files. The next Track then reads what was
    // just written as synced content.
    Forget();
    return lost;
}

// Open files hold pointers into this map, so clearing it while one is open would leave its state
// dangling. The sequence and writesRecorded counters run on.
void PowerCutVfs::Forget() {
    files.clear();
    cutAt = -1;
    changes = 0;
    failed = false;
}

}  // namespace gk::test
