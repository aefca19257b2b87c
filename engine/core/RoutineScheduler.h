#pragma once
// Runs every component's routines. Owned by the engine; the frame calls RunFrameStep after
// Update and RunEndOfFrameStep after rendering.
//
// Stopping only marks a routine: its frame is freed when it next suspends or returns, so the
// code after a stop call (even a routine stopping itself) runs safely. A routine that waits on
// another resumes when that one ends or is stopped, in the same step if that is still running.

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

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

private:
    enum class State : uint8_t { Free, Suspended, Running, Stopped };
    struct Slot {
        Routine routine;
        Component* owner = nullptr;
        size_t nameHash = 0;
        uint32_t generation = 1;
        State state = State::Free;
        bool executing = false;
        Wait wait;
        int64_t resumeFrame = 0;
        double resumeTime = 0.0;
        uint32_t ticket = 0;  // bumped at every suspension; stale queue entries no longer match
    };
    // A suspended routine in one of the wait queues, valid while its slot still holds the
    // same routine in the same suspension.
    struct Entry {
        uint32_t slot;
        uint32_t generation;
        uint32_t ticket;
    };
    enum class Phase : uint8_t { Idle, Frame, EndOfFrame };

    RoutineHandle HandleOf(uint32_t slot) const {
        return {const_cast<RoutineScheduler*>(this), slot, slots[slot].generation};
    }
    bool Live(uint32_t slot, uint32_t generation) const;
    bool Waiting(Entry entry) const;
    void Resume(uint32_t slot);
    void AfterStep(uint32_t slot, bool hasNext);
    void Schedule(uint32_t slot);
    void Finish(uint32_t slot);
    // Moves the due entries of queue into ready; keeps the ones still waiting.
    void CollectDue(std::vector<Entry>& queue, bool (RoutineScheduler::*due)(const Slot&) const);
    bool FrameDue(const Slot& slot) const;
    bool TimeDue(const Slot& slot) const;
    bool RoutineDue(const Slot& slot) const;
    void ResumeReady();

    const Time& time;
    std::deque<Slot> slots;
    std::vector<uint32_t> freeSlots;
    // Suspended routines by what they wait for, in the order they suspended.
    std::vector<Entry> nextFrameQueue, timedQueue, endOfFrameQueue, routineQueue;
    std::vector<Entry> ready;
    Phase phase = Phase::Idle;
    int64_t endOfFrameRanFor = 0;
    int liveCount = 0;
};

}  // namespace gk
