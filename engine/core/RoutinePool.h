#pragma once
// The memory of one scheduler's coroutine frames: blocks of a few sizes cut from chunks of its
// own, so that routines started together lie together and resume from contiguous memory, and a
// frame freed is the next one of its size handed out (still warm in the cache). A frame larger
// than the largest block, and one of a routine that is no component's (so no scheduler's), comes
// from the heap.
//
// Every frame carries a small header saying where it came from, so that it can be freed without
// knowing its scheduler, even after that scheduler is gone: a released pool lives until its last
// frame comes back. Frames are made and freed on the thread that runs the engine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gk {

class RoutinePool {
public:
    RoutinePool() = default;
    RoutinePool(const RoutinePool&) = delete;
    RoutinePool& operator=(const RoutinePool&) = delete;

    // A frame of size bytes from the pool, or from the heap when pool is null.
    [[nodiscard]] static void* Allocate(RoutinePool* pool, std::size_t size);
    // Gives back a frame from Allocate, to wherever it came from.
    static void Free(void* frame) noexcept;

    // Its owner lets go: the pool is deleted now, or when its last frame is freed.
    void Release();
    [[nodiscard]] int FramesOut() const { return framesOut; }

private:
    // Blocks are multiples of kGranule bytes, header included, up to kClasses granules.
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;
    static constexpr std::size_t kChunkBytes = 16 * 1024;

    ~RoutinePool() = default;
    void* Take(std::size_t sizeClass);
    void Give(void* block, std::size_t sizeClass) noexcept;

    struct FreeBlock {
        FreeBlock* next;
    };
    // Blocks start on cache lines.
    struct alignas(64) Chunk {
        std::byte bytes[kChunkBytes];
    };
    struct Class {
        FreeBlock* free = nullptr;
        std::byte* carve = nullptr;  // the rest of the newest chunk
        std::byte* carveEnd = nullptr;
    };
    Class classes[kClasses];
    std::vector<std::unique_ptr<Chunk>> chunks;
    int framesOut = 0;
    bool released = false;
};

}  // namespace gk
