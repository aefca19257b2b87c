/*
 * Runs a payload routine inside a wrapper on a host component, so that outside code can end it
 * early or wait for its end. The two sides meet in the flag terminated: finishing, throwing and
 * stopping each set it, and waiters look at it once a frame. Wrapper and waiters hold the object
 * by shared_ptr, which keeps it alive while they exist.
 */
#include "game/toolkit/StoppableRoutine.h"

namespace gk {

struct StoppableRoutine::Key {};

StoppableRoutine::StoppableRoutine(Key, Routine routine) : payload(std::move(routine)) {}

std::shared_ptr<StoppableRoutine> StoppableRoutine::Start(Component& host, Routine routine) {
    auto created = std::make_shared<StoppableRoutine>(Key{}, std::move(routine));
    created->self = created;
    created->nested = host.StartRoutine(Wrapper(created));
    created->mb = Handle<Component>(host);
    return created;
}

// Each step advances the payload by one step and hands on, unchanged, what it handed out.
Routine StoppableRoutine::Wrapper(std::shared_ptr<StoppableRoutine> self) {
    while (true) {
        bool hasNext = false;
        try {
            hasNext = self->payload.MoveNext();
        } catch (...) {
            self->terminated = true;
            throw;
        }
        if (!hasNext) {
            self->terminated = true;
            co_return;
        }
        co_await self->payload.Current();
    }
}

Routine StoppableRoutine::WaitRoutine(std::shared_ptr<StoppableRoutine> self) {
    while (!self->terminated) co_await NextFrame();
}

RoutineHandle StoppableRoutine::WaitFor() {
    Component* host = mb.Get();
    if (!host) return {};
    return host->StartRoutine(WaitRoutine(self.lock()));
}

void StoppableRoutine::Stop() {
    // Set here because a stopped wrapper does not get to its own ending, and waiters would go on
    // waiting.
    terminated = true;
    if (Component* host = mb.Get()) host->StopRoutine(nested);
    if (OnStopCallback) {
        // Moved out and cleared before the call, so a callback that calls Stop again is not run a
        // second time.
        std::function<void()> callback = std::move(OnStopCallback);
        OnStopCallback = nullptr;
        callback();
    }
}

}  // namespace gk
