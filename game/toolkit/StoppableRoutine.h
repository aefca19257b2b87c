#pragma once
// A routine that can be stopped from outside, waited on by another routine until it has
// finished or been stopped, and that reports a stop through a callback. The routines it runs
// belong to the host component mb: they end when the host is destroyed or deactivated.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace gk {

class StoppableRoutine {
public:
    bool terminated = false;
    Routine payload;
    RoutineHandle nested;
    Handle<Component> mb;
    std::function<void()> OnStopCallback;

    // Wraps routine and has mb start the wrapper at once: the payload's first step runs
    // inside this call.
    static std::shared_ptr<StoppableRoutine> Start(Component& mb, Routine routine);

    // A routine that ends once the wrapped one has finished or been stopped.
    RoutineHandle WaitFor();
    // Stops the wrapped routine; the stop callback runs once, then is cleared.
    void Stop();

    struct Key;  // only Start makes these
    StoppableRoutine(Key, Routine routine);

private:
    static Routine Wrapper(std::shared_ptr<StoppableRoutine> self);
    static Routine WaitRoutine(std::shared_ptr<StoppableRoutine> self);
    std::weak_ptr<StoppableRoutine> self;
};

}  // namespace gk
