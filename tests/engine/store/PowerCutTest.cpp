// A power cut loses nothing: at a moment chosen at random in the open and the save of a whole
// record, the power goes, whatever the disk had not synced is lost (or its last page torn), and
// the next open must find a whole record: the last one saved, or the one being saved. The number
// of cuts comes from GLOAMKEEP_POWER_CUTS (2,000 by default; scripts/soak asks for more), the
// seed from GLOAMKEEP_POWER_CUT_SEED, and GLOAMKEEP_POWER_CUT_REPORT names a file that gets the
// figures (scripts/test prints them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "tests/engine/store/PowerCutVfs.h"
#include "tests/engine/store/StoreRecord.h"

namespace gk {
namespace {

namespace fs = std::filesystem;
using namespace gk::test;
using Status = PreferenceStore::OpenStatus;

int64_t Setting(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoll(text) : fallback;
}

TEST(PowerCutTest, ACutAtAnyMomentOfASaveLeavesAWholeRecord) {
    const int64_t wantedCuts = Setting("GLOAMKEEP_POWER_CUTS", 2000);
    const auto seed = static_cast<uint32_t>(Setting("GLOAMKEEP_POWER_CUT_SEED", 20250101));
    char pattern[] = "/tmp/gk-power-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "prefs.db").string();
    LogCapture quiet;  // a save that meets the cut says so each time
    PowerCutVfs disk;
    std::mt19937 random(seed);

    // The first record, and how many changes an open and a save of the next one make.
    int64_t committed = 1;
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(path).status, Status::Ok);
        WriteRecord(store, committed);
        ASSERT_TRUE(store.Flush());
    }
    disk.Forget();
    disk.ArmCut(-1);
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(path).status, Status::Ok);
        WriteRecord(store, ++committed);
        ASSERT_TRUE(store.Flush());
    }
    const int64_t changesPerRound = disk.ChangesSinceArmed();
    ASSERT_GT(changesPerRound, 5) << "a save is a journal, its syncs, the pages and the commit";
    disk.Forget();

    // The record being saved when the power went; 0 for none (records count from 1).
    int64_t inFlight = 0;
    int64_t cuts = 0, tornCuts = 0, cutsInRecovery = 0, recordsChecked = 0, losses = 0;
    int64_t rolledBack = 0;
    int64_t unsyncedLost = 0;
    auto loss = [&](const std::string& what) {
        if (++losses <= 5) ADD_FAILURE() << what << " (after " << cuts << " cuts)";
    };
    const auto started = std::chrono::steady_clock::now();
    while (cuts < wantedCuts) {
        // A moment in the open (which may roll a journal back) or the save; now and then after
        // the end, so that whole saves go on too.
        disk.ArmCut(std::uniform_int_distribution<int64_t>(0, changesPerRound * 9 / 8)(random));
        {
            PreferenceStore store;
            const PreferenceStore::OpenResult opened = store.Open(path);
            if (opened.status == Status::Ok) {
                const int64_t found = WholeRecordGeneration(store);
                ++recordsChecked;
                if (found != committed && (inFlight == 0 || found != inFlight)) {
                    loss("found record " + std::to_string(found) + ", saved " +
                         std::to_string(committed));
                }
                if (inFlight != 0 && found != inFlight) ++rolledBack;
                committed = found > 0 ? found : committed;
                inFlight = committed + 1;
                WriteRecord(store, inFlight);
                if (store.Flush()) {
                    committed = inFlight;
                    inFlight = 0;
                }
            } else if (!disk.PowerFailed() || opened.status != Status::Error) {
                loss("the open gave " + opened.message);
            } else {
                ++cutsInRecovery;  // while the open rolled the last cut's journal back
            }
        }
        if (disk.PowerFailed()) {
            const bool torn = cuts % 2 == 1;
            unsyncedLost += disk.Restore(
                torn ? PowerCutVfs::Loss::TornPage : PowerCutVfs::Loss::Unsynced, random);
            ++cuts;
            tornCuts += torn ? 1 : 0;
        } else {
            disk.Forget();
        }
    }
    // The last cut's record, read back once more.
    {
        PreferenceStore store;
        ASSERT_EQ(store.Open(path).status, Status::Ok);
        const int64_t found = WholeRecordGeneration(store);
        ++recordsChecked;
        if (found != committed && (inFlight == 0 || found != inFlight)) loss("the last record");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char figures[512];
    std::snprintf(figures, sizeof figures,
                  "power cuts: %lld cuts (%lld tearing the last unsynced page, %lld while an "
                  "open rolled a journal back), %lld records checked, %lld losses; %lld saves "
                  "rolled back, %lld unsynced changes thrown away; seed %u, %.1f s",
                  static_cast<long long>(cuts), static_cast<long long>(tornCuts),
                  static_cast<long long>(cutsInRecovery), static_cast<long long>(recordsChecked),
                  static_cast<long long>(losses), static_cast<long long>(rolledBack),
                  static_cast<long long>(unsyncedLost), seed, seconds);
    std::printf("%s\n", figures);
    if (const char* report = std::getenv("GLOAMKEEP_POWER_CUT_REPORT")) {
        std::ofstream(report) << figures << "\n";
    }
    EXPECT_EQ(losses, 0);
    EXPECT_GT(rolledBack, wantedCuts / 2) << "most cuts fall inside a save";
    EXPECT_GT(cutsInRecovery, 0) << "some fall inside the recovery of the one before";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gk
