// Opening the preference store, with the full check of what it opens (SQLite's integrity check
// and the store's own schema), on a store the size of today's saved record (53 entries) and on
// one a hundred times larger; and the integrity check against the page check it replaced, on a
// warm connection, so the check's own share shows. Run with scripts/bench.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "engine/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// The saved record's shape: encrypted keys and values are Base64 of one or two AES blocks.
std::string Base64Like(std::mt19937& random, size_t length) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(length, '=');
    for (size_t i = 0; i + 2 < length; ++i) text[i] = kDigits[random() % 64];
    return text;
}

// A store file of that many entries, made once per size.
struct StoreFile {
    fs::path folder;
    std::string path;

    explicit StoreFile(int entries) {
        char pattern[] = "/tmp/gk-store-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        path = (folder / "prefs.db").string();
        gk::PreferenceStore store;
        if (!store.Open(path).IsOk()) std::abort();
        std::mt19937 random(static_cast<uint32_t>(entries));
        store.SetString("Crashed", "0");
        for (int i = 1; i < entries; ++i) {
            store.SetString(Base64Like(random, 24), Base64Like(random, i % 7 == 0 ? 44 : 24));
        }
        if (!store.Flush()) std::abort();
    }
    ~StoreFile() { fs::remove_all(folder); }
};

void BM_StoreOpenWithFullCheck(benchmark::State& state) {
    const StoreFile file(static_cast<int>(state.range(0)));
    gk::PreferenceStore store;
    for (auto _ : state) {
        if (!store.Open(file.path).IsOk()) std::abort();
        benchmark::DoNotOptimize(store.Keys().size());
        store.Close();
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file.path));
}
BENCHMARK(BM_StoreOpenWithFullCheck)->Arg(53)->Arg(5300)->Unit(benchmark::kMicrosecond);

void RunCheck(benchmark::State& state, const char* pragma) {
    const StoreFile file(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &check, nullptr) != SQLITE_OK) std::abort();
    for (auto _ : state) {
        if (sqlite3_step(check) != SQLITE_ROW) std::abort();
        benchmark::DoNotOptimize(sqlite3_column_text(check, 0));
        sqlite3_reset(check);
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
}

void BM_IntegrityCheck(benchmark::State& state) {
    RunCheck(state, "PRAGMA integrity_check(1)");
}
BENCHMARK(BM_IntegrityCheck)->Arg(53)->Arg(5300)->Unit(benchmark::kMicrosecond);

void BM_QuickCheck(benchmark::State& state) {
    RunCheck(state, "PRAGMA quick_check(1)");
}
BENCHMARK(BM_QuickCheck)->Arg(53)->Arg(5300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
