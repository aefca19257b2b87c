// clang-format off
// Build and run: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. tests/fuzz/StoreLoadFuzz.cpp engine/store/PreferenceStore.cpp engine/core/Log.cpp -lsqlite3 -o store_load_fuzz && mkdir -p store_corpus && ./store_load_fuzz -max_total_time=60 -max_len=16384 store_corpus 2>/dev/null
// clang-format on
//
// Opens a preference store file made of the fuzz bytes. Whatever the bytes, the open must end Ok
// or with the file kept aside byte for byte, and the store must then read, write and flush.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/store/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        char pattern[] = "/tmp/gk-store-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path path = Folder() / "prefs.db";
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    gk::PreferenceStore store;
    gk::PreferenceStore::OpenResult result = store.Open(path.string());
    using Status = gk::PreferenceStore::OpenStatus;
    if (result.status == Status::DamagedKeptAside) {
        if (ReadBytes(result.keptAsidePath) != bytes) std::abort();  // kept byte for byte
        if (!store.Keys().empty()) std::abort();
    } else if (result.status != Status::Ok) {
        std::abort();
    }
    for (const std::string& key : store.Keys()) (void)store.GetString(key);
    store.SetString("fuzz", "checked");
    if (!store.Flush()) std::abort();
    store.Close();
    if (!store.Open(path.string()).IsOk() || store.GetString("fuzz") != "checked") std::abort();
    return 0;
}
