#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace gk {
namespace {

// Game time is a sum of frame times; a wait of exactly n frames' worth must not miss its
// frame by a rounding error.
constexpr double kTimeTolerance = 1e-6;

void LogRoutineFailure(const Component& owner, const char* what) {
    Log::Error("Exception in a routine of " + TypeName(owner) + " on \"" +
               owner.GetGameObject().name + "\": " + what);
}

}  // namespace

bool RoutineHandle::IsRunning() const { return scheduler && scheduler->IsRunning(*this); }

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots) slot.routine.Reset();
}

bool RoutineScheduler::Matches(Entry entry) const {
    return entry.slot < slots.size() && slots[entry.slot].generation == entry.generation &&
           slots[entry.slot].state != State::Free;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.scheduler != this || !Matches({handle.slot, handle.generation})) return false;
    State state = slots[handle.slot].state;
    return state == State::Suspended || state == State::Running;
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::string_view name, Routine routine) {
    if (!routine) return {};
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("A routine of " + TypeName(owner) + " could not start: \"" +
                     owner.GetGameObject().name + "\" is inactive");
        return {};
    }
    uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    Slot& slot = slots[index];
    slot.routine = std::move(routine);
    slot.owner = &owner;
    slot.nameHash = std::hash<std::string_view>{}(name);
    slot.state = State::Running;
    ++owner.routineCount;
    ++liveCount;
    active.push_back({index, slot.generation});
    RoutineHandle handle = HandleOf(index);
    Resume({index, slot.generation});
    return handle;
}

void RoutineScheduler::Resume(Entry entry) {
    Slot& slot = slots[entry.slot];
    slot.state = State::Running;
    Component* owner = slot.owner;
    bool hasNext = false;
    try {
        hasNext = Routine::Step(slot.routine.Get());
    } catch (const std::exception& error) {
        LogRoutineFailure(*owner, error.what());
    } catch (...) {
        LogRoutineFailure(*owner, "unknown exception");
    }
    AfterStep(entry.slot, hasNext);
}

void RoutineScheduler::AfterStep(uint32_t index, bool hasNext) {
    Slot& slot = slots[index];
    if (slot.state == State::Stopped || !hasNext) {
        Finish(index);
        return;
    }
    slot.state = State::Suspended;
    Schedule(index);
}

void RoutineScheduler::Schedule(uint32_t index) {
    Slot& slot = slots[index];
    slot.wait = slot.routine.Current();
    const int64_t frame = time.FrameCount();
    switch (slot.wait.kind) {
        case WaitKind::NextFrame:
            slot.resumeFrame = frame + 1;
            break;
        case WaitKind::Seconds:
            slot.resumeFrame = frame + 1;
            slot.resumeTime = time.GameTimeExact() + static_cast<double>(slot.wait.seconds);
            break;
        case WaitKind::EndOfFrame:
            slot.resumeFrame = endOfFrameRanFor >= frame ? frame + 1 : frame;
            break;
        case WaitKind::Routine:
            // Waiting on a routine that already ended resumes at the next frame step, never
            // in the same breath (a loop over such waits would never yield).
            slot.resumeFrame = IsRunning(slot.wait.routine) ? frame : frame + 1;
            break;
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& slot = slots[index];
    Routine dead = std::move(slot.routine);
    const uint32_t finishedGeneration = slot.generation;
    if (slot.owner) --slot.owner->routineCount;
    slot.owner = nullptr;
    slot.state = State::Free;
    ++slot.generation;
    freeSlots.push_back(index);
    --liveCount;
    if (phase != Phase::Idle) {
        for (size_t i = 0; i < active.size(); ++i) {
            Entry entry = active[i];
            if (!Matches(entry)) continue;
            const Slot& waiter = slots[entry.slot];
            if (waiter.state == State::Suspended && waiter.wait.kind == WaitKind::Routine &&
                waiter.wait.routine.scheduler == this && waiter.wait.routine.slot == index &&
                waiter.wait.routine.generation == finishedGeneration) {
                ready.push_back(entry);
            }
        }
    }
    // Freed last: the frame's destructors may run code that starts or stops routines.
    dead.Reset();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.scheduler != this || !Matches({handle.slot, handle.generation})) return;
    Slot& slot = slots[handle.slot];
    if (slot.state == State::Running) {
        slot.state = State::Stopped;  // freed when it next suspends or returns
    } else if (slot.state == State::Suspended) {
        Finish(handle.slot);
    }
}

void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
    if (owner.routineCount == 0) return;
    const size_t hash = std::hash<std::string_view>{}(name);
    for (size_t i = 0; i < active.size(); ++i) {
        Entry entry = active[i];
        if (Matches(entry) && slots[entry.slot].owner == &owner && slots[entry.slot].nameHash == hash) {
            Stop({this, entry.slot, entry.generation});
        }
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount == 0) return;
    for (size_t i = 0; i < active.size(); ++i) {
        Entry entry = active[i];
        if (Matches(entry) && slots[entry.slot].owner == &owner) {
            Stop({this, entry.slot, entry.generation});
        }
    }
}

bool RoutineScheduler::IsDue(const Slot& slot, Phase now) const {
    if (slot.state != State::Suspended) return false;
    const int64_t frame = time.FrameCount();
    if (frame < slot.resumeFrame) return false;
    switch (slot.wait.kind) {
        case WaitKind::NextFrame: return now == Phase::Frame;
        case WaitKind::Seconds:
            return now == Phase::Frame && time.GameTimeExact() + kTimeTolerance >= slot.resumeTime;
        case WaitKind::EndOfFrame: return now == Phase::EndOfFrame;
        case WaitKind::Routine: return now == Phase::Frame && !IsRunning(slot.wait.routine);
    }
    return false;
}

void RoutineScheduler::RunPhase(Phase now) {
    phase = now;
    ready.clear();
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i) {
        Entry entry = active[i];
        if (!Matches(entry)) continue;
        active[kept++] = entry;
        if (IsDue(slots[entry.slot], now)) ready.push_back(entry);
    }
    active.resize(kept);
    for (size_t i = 0; i < ready.size(); ++i) {
        Entry entry = ready[i];
        if (!Matches(entry) || slots[entry.slot].state != State::Suspended) continue;
        Resume(entry);
    }
    ready.clear();
    phase = Phase::Idle;
}

void RoutineScheduler::RunFrameStep() { RunPhase(Phase::Frame); }

void RoutineScheduler::RunEndOfFrameStep() {
    endOfFrameRanFor = time.FrameCount();
    RunPhase(Phase::EndOfFrame);
}

}  // namespace gk
