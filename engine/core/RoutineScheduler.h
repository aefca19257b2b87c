#pragma once
// Runs every component's routines. Owned by the engine; the frame calls RunFrameStep after
// Update and RunEndOfFrameStep after rendering.
//
// Stopping only marks a routine: its frame is freed when it next suspends or returns, so the
// code after a stop call (even a routine stopping itself) runs safely. A routine that waits on
// another resumes when that one ends or is stopped, in the same step if that is still running.
//
// Its routines' frames come from a pool of its own (RoutinePool), and their bookkeeping lies in
// chunks that never move, so a step over hundreds of waiting routines walks contiguous memory.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutinePool.h"

namespace gk {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine for owner and runs its first step inside the call.
    RoutineHandle Start(Component& owner, std::string_view name, Routine routine);
    void Stop(RoutineHandle handle);
    void StopNamed(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;

    void RunFrameStep();
    void RunEndOfFrameStep();

    [[nodiscard]] int LiveCount() const { return liveCount; }
    // Where the frames of its routines come from.
    [[nodiscard]] RoutinePool& Pool() const { return *pool; }

private:
    enum class State : uint8_t { Free, Suspended, Running, Stopped };
    // One cache line.
    struct alignas(64) Slot {
        Routine routine;
        int64_t resumeFrame = 0;
        double resumeTime = 0.0;
        // Bumped at every suspension and never reset, so a slot's tickets never repeat: a queue
        // entry whose ticket no longer matches is stale.
        uint32_t ticket = 0;
        uint32_t generation = 1;
        State state = State::Free;
        Component* owner = nullptr;
        size_t nameHash = 0;
    };
    // A suspended routine in one of the wait queues, valid while its slot is in the same
    // suspension.
    struct Entry {
        uint32_t slot;
        uint32_t ticket;
    };
    struct RoutineWait {
        Entry entry;
        RoutineHandle awaited;
    };
    static Entry EntryOf(Entry entry) { return entry; }
    static Entry EntryOf(const RoutineWait& waiting) { return waiting.entry; }
    enum class Phase : uint8_t { Idle, Frame, EndOfFrame };
    static constexpr uint32_t kChunkBits = 6;
    static constexpr uint32_t kChunkSlots = 1u << kChunkBits;

    [[nodiscard]] Slot& At(uint32_t slot) const {
        return chunks[slot >> kChunkBits][slot & (kChunkSlots - 1)];
    }
    RoutineHandle HandleOf(uint32_t slot) const {
        return {const_cast<RoutineScheduler*>(this), slot, At(slot).generation};
    }
    uint32_t NewSlot();
    bool Live(uint32_t slot, uint32_t generation) const;
    bool Waiting(Entry entry) const;
    void Resume(uint32_t index, Slot& slot);
    void Schedule(uint32_t index, Slot& slot);
    void Finish(uint32_t index);
    // Moves the due entries of queue into ready; keeps the ones still waiting.
    template <class Queued, class Due>
    void CollectDue(std::vector<Queued>& queue, Due due);
    void ResumeReady();

    const Time& time;
    RoutinePool* pool = new RoutinePool();  // released, not deleted: frames may outlive us
    // Slots by index in chunks of kChunkSlots: starting routines never moves one.
    std::vector<std::unique_ptr<Slot[]>> chunks;
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;
    // Suspended routines by what they wait for, in the order they suspended.
    std::vector<Entry> nextFrameQueue, timedQueue, endOfFrameQueue;
    std::vector<RoutineWait> routineQueue;
    std::vector<Entry> ready;
    Phase phase = Phase::Idle;
    int64_t endOfFrameRanFor = 0;
    int liveCount = 0;
};

}  // namespace gk
