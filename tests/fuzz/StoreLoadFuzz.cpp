// clang-format off
// Build and run: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. tests/fuzz/StoreLoadFuzz.cpp engine/store/PreferenceStore.cpp engine/core/Log.cpp -lsqlite3 -o store_load_fuzz && tests/fuzz/make-store-seeds build/test/gloamkeep store_seeds && mkdir -p store_corpus && ./store_load_fuzz -max_total_time=60 -max_len=65536 store_corpus store_seeds 2>/dev/null
// clang-format on
//
// Opens a preference store file made of the fuzz bytes. Whatever the bytes, the open must end Ok
// with every row of the file readable and loaded as it stands, or with the file kept aside byte
// for byte and only rows that stood in it carried into a new store; either way the store must
// then read, write and flush. The seeds are real stores the game wrote (tests/fuzz/
// make-store-seeds makes them at test time), and the mutator damages them as a disk would: bits
// flipped, here and there or within one page, and files cut short at or inside a page.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/store/PreferenceStore.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {
namespace fs = std::filesystem;
using Status = gk::PreferenceStore::OpenStatus;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The run's folder (in memory where the machine has such a folder: the store syncs every save,
// and a disk's syncs would set the pace), and the loads and what came of them, printed and the
// folder removed when the run ends.
struct Run {
    fs::path folder;
    long loads = 0, whole = 0, keptAside = 0, carried = 0;

    Run() {
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/gk-store-fuzz-XXXXXX"
                                                           : "/tmp/gk-store-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
    }
    ~Run() {
        std::fprintf(stderr,
                     "store fuzz: %ld loads: %ld opened whole, %ld kept aside (%ld entries carried "
                     "into new stores)\n",
                     loads, whole, keptAside, carried);
        std::error_code error;
        fs::remove_all(folder, error);
    }
};
Run run;

// Every row of the file, read by SQLite alone in key order of its rowids; false when any of it
// cannot be read.
bool ReadAllRows(const fs::path& path, std::vector<std::pair<std::string, std::string>>& rows) {
    sqlite3* db = nullptr;
    const std::string uri = "file:" + path.string() + "?immutable=1";
    bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
              SQLITE_OK;
    sqlite3_stmt* select = nullptr;
    // A file with nothing in it yet (a new store) has no rows to read.
    if (ok &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &select, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0) {
        sqlite3_finalize(select);
        sqlite3_close(db);
        return true;
    }
    sqlite3_finalize(select);
    select = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY rowid", -1,
                                  &select, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            return value ? std::string(value, sqlite3_column_bytes(select, column)) : std::string();
        };
        rows.emplace_back(text(0), text(1));
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ok;
}

std::vector<std::pair<std::string, std::string>> Entries(const gk::PreferenceStore& store) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& key : store.Keys()) entries.emplace_back(key, store.GetString(key));
    return entries;
}

uint32_t PageSize(const uint8_t* data, size_t size) {
    if (size < 100) return 4096;
    const uint32_t pageSize = static_cast<uint32_t>(data[16]) << 8 | data[17];
    if (pageSize == 1) return 65536;
    return pageSize >= 512 && (pageSize & (pageSize - 1)) == 0 ? pageSize : 4096;
}

}  // namespace

// Damage as a disk does it, mostly; now and then libFuzzer's own mutations.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    if (size == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const uint32_t pageSize = PageSize(data, size);
    const size_t pages = (size + pageSize - 1) / pageSize;
    auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
    switch (random() % 5) {
        case 0: {  // a few bits anywhere
            for (size_t flips = 1 + below(4); flips > 0; --flips)
                data[below(size)] ^= 1u << below(8);
            return size;
        }
        case 1: {  // a few bits in one page
            const size_t first = below(pages) * pageSize;
            const size_t span = std::min<size_t>(pageSize, size - first);
            for (size_t flips = 1 + below(3); flips > 0; --flips)
                data[first + below(span)] ^= 1u << below(8);
            return size;
        }
        case 2:  // cut at a page
            return pages > 1 ? (1 + below(pages - 1)) * pageSize : size;
        case 3:  // cut inside a page
            return 1 + below(size);
        default:
            return LLVMFuzzerMutate(data, size, maxSize);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path path = run.folder / "prefs.db";
    const fs::path copy = run.folder / "as-given.db";
    for (const auto& entry : fs::directory_iterator(run.folder)) fs::remove(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteBytes(path, bytes);
    WriteBytes(copy, bytes);

    gk::PreferenceStore store;
    const gk::PreferenceStore::OpenResult result = store.Open(path.string());
    ++run.loads;
    if (result.status == Status::Ok) {
        // Accepted: every row of the file is readable, and the store holds them as they stand.
        ++run.whole;
        std::vector<std::pair<std::string, std::string>> rows;
        if (!ReadAllRows(copy, rows)) std::abort();
        if (Entries(store) != rows) std::abort();
    } else if (result.status == Status::DamagedKeptAside) {
        // Refused: kept as it was, and only what stood in it went on, into a file of its own.
        ++run.keptAside;
        if (ReadBytes(result.keptAsidePath) != bytes) std::abort();
        const bool utf8 =
            size >= 60 && data[56] == 0 && data[57] == 0 && data[58] == 0 && data[59] == 1;
        const auto carried = Entries(store);
        run.carried += static_cast<long>(carried.size());
        for (const auto& [key, value] : carried) {
            if (utf8 && value.size() < 1000 &&
                (bytes.find(key) == std::string::npos || bytes.find(value) == std::string::npos))
                std::abort();
        }
        std::vector<std::pair<std::string, std::string>> rows;
        if (!ReadAllRows(path, rows) || rows != carried) std::abort();
    } else {
        std::abort();
    }
    store.SetString("fuzz", "checked");
    if (!store.Flush()) std::abort();
    store.Close();
    if (!store.Open(path.string()).IsOk() || store.GetString("fuzz") != "checked") std::abort();
    return 0;
}
