#pragma once
// Versions of GPU-bound data (meshes, textures) are unique across the program, so a cache keyed
// by an object's address never mistakes a new object at a freed address for the old one.

#include <atomic>
#include <cstdint>

namespace gk {

inline uint64_t NextRenderVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace gk
