/*
 * Keeps each started routine in a slot and steps it whenever its wait is over. Start runs the
 * first step through Resume, which either hands the slot to Finish or lets Schedule put an entry
 * in the queue for its kind of wait. The two step functions first collect due entries into ready,
 * then resume them. Entries of stopped routines stay queued and are dropped later, when their
 * ticket or the slot's state no longer matches; the slot's generation does the same for handles.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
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

// A null result makes RoutinePool::Allocate take the frame from the heap.
RoutinePool* RoutinePoolOf(const Component& owner) {
    const SceneObject* object = owner.object;
    return object ? &object->GetEngine().routines.Pool() : nullptr;
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed directly, not through Finish, so no owner is touched here.
    for (uint32_t i = 0; i < slotCount; ++i) At(i).routine.Reset();
    // The pool goes now unless a frame is still held elsewhere, such as that of a routine created
    // but never started.
    pool->Release();
}

uint32_t RoutineScheduler::NewSlot() {
    if (!freeSlots.empty()) {
        const uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    // True at 0, 64, 128 and so on, when every chunk is full: slot 64 becomes the first of the
    // second chunk.
    if ((slotCount & (kChunkSlots - 1)) == 0)
        chunks.push_back(std::make_unique<Slot[]>(kChunkSlots));
    return slotCount++;
}

bool RoutineScheduler::Live(uint32_t slot, uint32_t generation) const {
    return slot < slotCount && At(slot).generation == generation && At(slot).state != State::Free;
}

// The ticket ties an entry to one suspension: an entry with ticket 5 is stale once the slot has
// suspended again with ticket 6.
bool RoutineScheduler::Waiting(Entry entry) const {
    const Slot& slot = At(entry.slot);
    return slot.state == State::Suspended && slot.ticket == entry.ticket;
}

// A routine stopped during its own step counts as no longer running at once, even though its code
// goes on to the next suspension.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.scheduler != this || !Live(handle.slot, handle.generation)) return false;
    const State state = At(handle.slot).state;
    return state == State::Suspended || state == State::Running;
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::string_view name, Routine routine) {
    if (!routine) return {};
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("A routine of " + TypeName(owner) + " could not start: \"" +
                     owner.GetGameObject().name + "\" is inactive");
        // The routine parameter is destroyed unstarted, so none of its body runs.
        return {};
    }
    const uint32_t index = NewSlot();
    Slot& slot = At(index);
    slot.routine = std::move(routine);
    slot.owner = &owner;
    slot.nameHash = std::hash<std::string_view>{}(name);
    ++owner.routineCount;
    ++liveCount;
    // Taken before the first step, which may already finish the routine and bump the generation. A
    // handle made afterwards would carry the new generation and could match the slot's next
    // routine.
    const RoutineHandle handle = HandleOf(index);
    Resume(index, slot);
    return handle;
}

// Resume and Schedule are the body of the loop over every due routine: inlined there.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(uint32_t index, Slot& slot) {
    // Slots live in chunks that never move: starting routines inside this step keeps this one.
    slot.state = State::Running;
    // Stays false when the step throws, so a failed routine is logged and then finished like one
    // that returned.
    bool hasNext = false;
    try {
        hasNext = Routine::Step(slot.routine.Get());
    } catch (const std::exception& error) {
        LogRoutineFailure(*slot.owner, error.what());
    } catch (...) {
        LogRoutineFailure(*slot.owner, "unknown exception");
    }
    // The step itself may have called Stop on this routine; its new wait is then discarded.
    if (slot.state == State::Stopped || !hasNext) {
        Finish(index);
        return;
    }
    slot.state = State::Suspended;
    Schedule(index, slot);
}

[[gnu::always_inline]] inline void RoutineScheduler::Schedule(uint32_t index, Slot& slot) {
    // Only the fields the wait needs are read from the frame: it has just written them.
    const Wait& wait = slot.routine.Current();
    // Raising the ticket first makes any older entry for this slot stale.
    const Entry entry{index, ++slot.ticket};
    const int64_t frame = time.FrameCount();
    switch (wait.kind) {
        case WaitKind::NextFrame:
            slot.resumeFrame = frame + 1;
            nextFrameQueue.push_back(entry);
            break;
        case WaitKind::Seconds:
            // Even a wait of zero or negative seconds takes at least one frame.
            slot.resumeFrame = frame + 1;
            slot.resumeTime = time.GameTimeExact() + static_cast<double>(wait.seconds);
            timedQueue.push_back(entry);
            break;
        case WaitKind::EndOfFrame:
            // In frame 10, a routine that suspends before the end-of-frame step resumes in that
            // step; one that suspends during or after it gets frame 11.
            slot.resumeFrame = endOfFrameRanFor >= frame ? frame + 1 : frame;
            endOfFrameQueue.push_back(entry);
            break;
        case WaitKind::Routine:
            // Waiting on a routine that already ended resumes at the next frame step, never
            // in the same breath (a loop over such waits would never yield).
            slot.resumeFrame = IsRunning(wait.routine) ? frame : frame + 1;
            routineQueue.push_back({entry, wait.routine});
            break;
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& slot = At(index);
    // Moved out so that the slot can be released and reused before the frame is destroyed.
    Routine dead = std::move(slot.routine);
    const uint32_t finishedGeneration = slot.generation;
    if (slot.owner) --slot.owner->routineCount;
    slot.owner = nullptr;
    slot.state = State::Free;
    // Every handle to the finished routine stops matching from here on.
    ++slot.generation;
    freeSlots.push_back(index);
    --liveCount;
    // Routines waiting on this one go on in the step that is running, if any.
    if (phase != Phase::Idle) {
        // Outside a step nothing is queued here: the next RunFrameStep finds these waiters because
        // the awaited routine no longer runs. Their entries stay in routineQueue and go stale once
        // they resume.
        for (const RoutineWait& waiting : routineQueue) {
            const RoutineHandle& awaited = waiting.awaited;
            if (awaited.scheduler == this && awaited.slot == index &&
                awaited.generation == finishedGeneration && Waiting(waiting.entry)) {
                ready.push_back(waiting.entry);
            }
        }
    }
    // Freed last: the frame's destructors may run code that starts or stops routines.
    dead.Reset();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.scheduler != this || !Live(handle.slot, handle.generation)) return;
    Slot& slot = At(handle.slot);
    if (slot.state == State::Running) {
        // The frame is executing and cannot be destroyed now; Resume sees this state after the
        // step and finishes it.
        slot.state = State::Stopped;  // freed when it next suspends or returns
    } else if (slot.state == State::Suspended) {
        Finish(handle.slot);
    }
}

void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
    // The owner's count spares a scan over every slot when it has no routines.
    if (owner.routineCount == 0) return;
    const size_t hash = std::hash<std::string_view>{}(name);
    for (uint32_t i = 0; i < slotCount; ++i) {
        const Slot& slot = At(i);
        if (slot.state != State::Free && slot.owner == &owner && slot.nameHash == hash) {
            Stop(HandleOf(i));
        }
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount == 0) return;
    for (uint32_t i = 0; i < slotCount; ++i) {
        // A routine of this owner that is running, perhaps the caller itself, is only marked; the
        // suspended ones are finished inside this loop.
        if (At(i).state != State::Free && At(i).owner == &owner) Stop(HandleOf(i));
    }
}

template <class Queued, class Due>
void RoutineScheduler::CollectDue(std::vector<Queued>& queue, Due due) {
    // Compacts the queue in place and keeps its order: with A due, B stale and C not due, ready
    // gains A and the queue is left with C. Nothing is resumed in this loop, because a resumed
    // routine may append to these same queues.
    size_t kept = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Queued queued = queue[i];
        const Entry entry = EntryOf(queued);
        if (!Waiting(entry)) continue;  // stopped, or suspended again since
        if (due(At(entry.slot), queued)) {
            ready.push_back(entry);
        } else {
            queue[kept++] = queued;
        }
    }
    queue.resize(kept);
}

void RoutineScheduler::ResumeReady() {
    // The size is read anew each turn, since Finish may append waiters while this loop runs; they
    // resume in the same pass.
    for (size_t i = 0; i < ready.size(); ++i) {
        // Copied, because ready may reallocate during Resume.
        const Entry entry = ready[i];
        Slot& slot = At(entry.slot);
        // Checked again, as a routine resumed earlier in this pass may have stopped this one.
        if (slot.state == State::Suspended && slot.ticket == entry.ticket) Resume(entry.slot, slot);
    }
    ready.clear();
    phase = Phase::Idle;
}

void RoutineScheduler::RunFrameStep() {
    phase = Phase::Frame;
    ready.clear();
    const int64_t frame = time.FrameCount();
    // A wait of 0.5 begun at 10.0 is due at 10.5, so a clock at 10.4999995 already passes.
    const double now = time.GameTimeExact() + kTimeTolerance;
    // The order of these three calls is the order of resumption: next-frame waits, then timed
    // ones, then those waiting on routines.
    CollectDue(nextFrameQueue,
               [frame](const Slot& slot, Entry) { return frame >= slot.resumeFrame; });
    CollectDue(timedQueue, [frame, now](const Slot& slot, Entry) {
        return frame >= slot.resumeFrame && now >= slot.resumeTime;
    });
    CollectDue(routineQueue, [this, frame](const Slot& slot, const RoutineWait& waiting) {
        return frame >= slot.resumeFrame && !IsRunning(waiting.awaited);
    });
    ResumeReady();
}

void RoutineScheduler::RunEndOfFrameStep() {
    // Set before anything resumes, so a routine that waits for the end of frame again from inside
    // this step is given the next frame.
    endOfFrameRanFor = time.FrameCount();
    phase = Phase::EndOfFrame;
    ready.clear();
    const int64_t frame = time.FrameCount();
    // Only this queue is collected; a routine waiting on another can still resume in this step,
    // through Finish, if the awaited one ends during it.
    CollectDue(endOfFrameQueue,
               [frame](const Slot& slot, Entry) { return frame >= slot.resumeFrame; });
    ResumeReady();
}

}  // namespace gk
