// The saved record against the floor of bare SQLite: SavePrefs of the whole record including
// its flush, against one transaction writing 52 rows of the same sizes; LoadData, against
// reading those rows back. Run with scripts/bench.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/store/PreferenceStore.h"
#include "game/progress/AESKrypto.h"
#include "game/progress/PlayerPreferences.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    char pattern[] = "/tmp/gk-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return pattern;
}

// A record as a player would have it, saved once so every entry exists.
struct SavedRecord {
    fs::path folder = FreshFolder();
    gk::PreferenceStore store;
    gk::PlayerPreferences prefs;

    SavedRecord() {
        if (!store.Open((folder / "prefs.db").string()).IsOk()) std::abort();
        gk::PlayerPreferences::SetPreferenceStore(&store);
        prefs.SetWinCount(12);
        prefs.SetDeathCount(30);
        prefs.brokenBlocks = 4321;
        prefs.achievementsReported[3] = true;
        prefs.SavePrefs();
        gk::PlayerPreferences::SetStringValue("lastPlayedTimestamp", "1766469000");
        (void)store.Flush();
    }
    ~SavedRecord() {
        gk::PlayerPreferences::SetPreferenceStore(nullptr);
        store.Close();
        fs::remove_all(folder);
    }
};

void BM_SavePrefs(benchmark::State& state) {
    SavedRecord record;
    int wins = 0;
    for (auto _ : state) {
        record.prefs.SetWinCount(++wins);  // one entry changes, as after a night
        record.prefs.SavePrefs();
    }
}
BENCHMARK(BM_SavePrefs);

void BM_LoadData(benchmark::State& state) {
    SavedRecord record;
    gk::PlayerPreferences loaded;
    for (auto _ : state) {
        loaded.LoadData();
        benchmark::DoNotOptimize(loaded.winCount);
    }
}
BENCHMARK(BM_LoadData);

// The same 52 rows, key and value sizes as the encrypted record, written and read by hand.
struct BareTable {
    fs::path folder = FreshFolder();
    sqlite3* db = nullptr;
    std::vector<std::pair<std::string, std::string>> rows;

    BareTable() {
        SavedRecord record;
        for (const std::string& key : record.store.Keys())
            rows.emplace_back(key, record.store.GetString(key));
        if (sqlite3_open((folder / "bare.db").c_str(), &db) != SQLITE_OK) std::abort();
        // The store's own durability settings, so the floor pays for the same syncs.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
        sqlite3_exec(
            db, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
            nullptr, nullptr, nullptr);
        Write();
    }
    ~BareTable() {
        sqlite3_close(db);
        fs::remove_all(folder);
    }
    void Write() {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?, ?)", -1,
                           &insert, nullptr);
        for (const auto& [key, value] : rows) {
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()),
                              SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    size_t Read() {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM preferences ORDER BY rowid", -1, &select,
                           nullptr);
        size_t bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            std::string value(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
            bytes += key.size() + value.size();
        }
        sqlite3_finalize(select);
        return bytes;
    }
};

void BM_BareSqliteWrite52Rows(benchmark::State& state) {
    BareTable table;
    for (auto _ : state) table.Write();
}
BENCHMARK(BM_BareSqliteWrite52Rows);

void BM_BareSqliteRead52Rows(benchmark::State& state) {
    BareTable table;
    for (auto _ : state) benchmark::DoNotOptimize(table.Read());
}
BENCHMARK(BM_BareSqliteRead52Rows);

}  // namespace

BENCHMARK_MAIN();
