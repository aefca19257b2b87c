/*
 * Serves coroutine frames from free lists by size class, with the heap as fallback. Allocate
 * writes a Header before the frame, and Free steps back to it to find the pool and class. Take
 * reuses the block freed last or carves a new one; framesOut, raised there and lowered in Give,
 * tells when a released pool may delete itself.
 */
#include "engine/core/RoutinePool.h"

#include <new>

namespace gk {
namespace {

// Before every frame: where it came from. Its size keeps the frame on the heap's alignment.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    RoutinePool* pool;  // null: the heap
    std::size_t sizeClass;
};

}  // namespace

void* RoutinePool::Allocate(RoutinePool* pool, std::size_t size) {
    const std::size_t blockSize = size + sizeof(Header);
    // With a 16-byte header, a frame of 100 bytes needs 116, which gives class 1, a block of 128.
    const std::size_t sizeClass = (blockSize + kGranule - 1) / kGranule - 1;
    void* block = nullptr;
    if (pool && sizeClass < kClasses) {
        block = pool->Take(sizeClass);
    } else {
        pool = nullptr;
        block = ::operator new(blockSize);
    }
    auto* header = new (block) Header{pool, sizeClass};
    return header + 1;
}

void RoutinePool::Free(void* frame) noexcept {
    if (!frame) return;
    Header* header = static_cast<Header*>(frame) - 1;
    if (RoutinePool* pool = header->pool) {
        pool->Give(header, header->sizeClass);
    } else {
        ::operator delete(header);
    }
}

void* RoutinePool::Take(std::size_t sizeClass) {
    Class& c = classes[sizeClass];
    ++framesOut;
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    const std::size_t blockSize = (sizeClass + 1) * kGranule;
    if (c.carve == nullptr || static_cast<std::size_t>(c.carveEnd - c.carve) < blockSize) {
        chunks.push_back(std::make_unique<Chunk>());
        c.carve = chunks.back()->bytes;
        c.carveEnd = c.carve + kChunkBytes;
    }
    std::byte* block = c.carve;
    c.carve += blockSize;
    return block;
}

void RoutinePool::Give(void* block, std::size_t sizeClass) noexcept {
    Class& c = classes[sizeClass];
    // The link lives in the freed block itself, so giving a frame back allocates nothing.
    c.free = new (block) FreeBlock{c.free};
    // No member may be touched after this, as the pool may be gone.
    if (--framesOut == 0 && released) delete this;
}

void RoutinePool::Release() {
    released = true;
    if (framesOut == 0) delete this;
}

}  // namespace gk
