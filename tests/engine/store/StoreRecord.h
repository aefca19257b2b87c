#pragma once
// A whole record for the store's tests: 52 entries that all carry the generation of the record.
// Their lengths change with the generation, so a record spans several pages and a torn or mixed
// write shows.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store/PreferenceStore.h"

namespace gk::test {

inline constexpr int recordSize = 52;
inline std::string EntryValue(int64_t generation, int entry) {
    size_t padding = static_cast<size_t>((generation * 37 + entry * 11) % 200);
    return "generation=" + std::to_string(generation) + ";" +
           std::string(padding, static_cast<char>('a' + generation % 26));
}
inline void WriteRecord(PreferenceStore& store, int64_t generation) {
    for (int entry = 0; entry < recordSize; ++entry) {
        store.SetString("entry" + std::to_string(entry), EntryValue(generation, entry));
    }
}
// The generation of the one whole record the store holds, or -1 when it holds anything else.
inline int64_t WholeRecordGeneration(const PreferenceStore& store) {
    if (store.Keys().size() != recordSize) return -1;
    std::string first = store.GetString("entry0");
    int64_t generation = std::atoll(first.c_str() + first.find('=') + 1);
    for (int entry = 0; entry < recordSize; ++entry) {
        if (store.GetString("entry" + std::to_string(entry)) != EntryValue(generation, entry)) {
            return -1;
        }
    }
    return generation;
}

}  // namespace gk::test
