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

bool RoutineHandle::IsRunning() const {
    return scheduler && scheduler->IsRunning(*this);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots) slot.routine.Reset();
}

bool RoutineScheduler::Live(uint32_t slot, uint32_t generation) const {
    return slot < slots.size() && slots[slot].generation == generation &&
           slots[slot].state != State::Free;
}

bool RoutineScheduler::Waiting(Entry entry) const {
    return Live(entry.slot, entry.generation) && slots[entry.slot].state == State::Suspended &&
           slots[entry.slot].ticket == entry.ticket;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.scheduler != this || !Live(handle.slot, handle.generation)) return false;
    const State state = slots[handle.slot].state;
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
    ++owner.routineCount;
    ++liveCount;
    const RoutineHandle handle = HandleOf(index);
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
    // Slots live in a deque: starting routines inside this step never moves this one.
    Slot& slot = slots[index];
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
    AfterStep(index, hasNext);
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
    const Entry entry{index, slot.generation, ++slot.ticket};
    const int64_t frame = time.FrameCount();
    switch (slot.wait.kind) {
        case WaitKind::NextFrame:
            slot.resumeFrame = frame + 1;
            nextFrameQueue.push_back(entry);
            break;
        case WaitKind::Seconds:
            slot.resumeFrame = frame + 1;
            slot.resumeTime = time.GameTimeExact() + static_cast<double>(slot.wait.seconds);
            timedQueue.push_back(entry);
            break;
        case WaitKind::EndOfFrame:
            slot.resumeFrame = endOfFrameRanFor >= frame ? frame + 1 : frame;
            endOfFrameQueue.push_back(entry);
            break;
        case WaitKind::Routine:
            // Waiting on a routine that already ended resumes at the next frame step, never
            // in the same breath (a loop over such waits would never yield).
            slot.resumeFrame = IsRunning(slot.wait.routine) ? frame : frame + 1;
            routineQueue.push_back(entry);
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
    // Routines waiting on this one go on in the step that is running, if any.
    if (phase != Phase::Idle) {
        for (const Entry& entry : routineQueue) {
            if (!Waiting(entry)) continue;
            const RoutineHandle& awaited = slots[entry.slot].wait.routine;
            if (awaited.scheduler == this && awaited.slot == index &&
                awaited.generation == finishedGeneration) {
                ready.push_back(entry);
            }
        }
    }
    // Freed last: the frame's destructors may run code that starts or stops routines.
    dead.Reset();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.scheduler != this || !Live(handle.slot, handle.generation)) return;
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
    for (uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i].state != State::Free && slots[i].owner == &owner &&
            slots[i].nameHash == hash) {
            Stop(HandleOf(i));
        }
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount == 0) return;
    for (uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i].state != State::Free && slots[i].owner == &owner) Stop(HandleOf(i));
    }
}

bool RoutineScheduler::FrameDue(const Slot& slot) const {
    return time.FrameCount() >= slot.resumeFrame;
}

bool RoutineScheduler::TimeDue(const Slot& slot) const {
    return time.FrameCount() >= slot.resumeFrame &&
           time.GameTimeExact() + kTimeTolerance >= slot.resumeTime;
}

bool RoutineScheduler::RoutineDue(const Slot& slot) const {
    return time.FrameCount() >= slot.resumeFrame && !IsRunning(slot.wait.routine);
}

void RoutineScheduler::CollectDue(std::vector<Entry>& queue,
                                  bool (RoutineScheduler::*due)(const Slot&) const) {
    size_t kept = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Entry entry = queue[i];
        if (!Waiting(entry)) continue;  // stopped, or suspended again since
        if ((this->*due)(slots[entry.slot])) {
            ready.push_back(entry);
        } else {
            queue[kept++] = entry;
        }
    }
    queue.resize(kept);
}

void RoutineScheduler::ResumeReady() {
    for (size_t i = 0; i < ready.size(); ++i) {
        const Entry entry = ready[i];
        if (Waiting(entry)) Resume(entry.slot);
    }
    ready.clear();
    phase = Phase::Idle;
}

void RoutineScheduler::RunFrameStep() {
    phase = Phase::Frame;
    ready.clear();
    CollectDue(nextFrameQueue, &RoutineScheduler::FrameDue);
    CollectDue(timedQueue, &RoutineScheduler::TimeDue);
    CollectDue(routineQueue, &RoutineScheduler::RoutineDue);
    ResumeReady();
}

void RoutineScheduler::RunEndOfFrameStep() {
    endOfFrameRanFor = time.FrameCount();
    phase = Phase::EndOfFrame;
    ready.clear();
    CollectDue(endOfFrameQueue, &RoutineScheduler::FrameDue);
    ResumeReady();
}

}  // namespace gk
