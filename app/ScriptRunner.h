#pragma once
// Plays an automation script against the running game. Only wait, frames and hold advance
// frames; every other command acts between two frames.

#include "app/App.h"
#include "app/Script.h"

namespace gk {

class ScriptRunner {
public:
    ScriptRunner(App& app, const Script& script) : app(app), script(script) {}

    // 0 when the script ran to its end (or the game quit on its way), 2 when a command could
    // not act (its line is printed to standard error).
    int Run();

private:
    // An error text when the command cannot act.
    std::string Execute(const ScriptCommand& command);
    void RunFor(double seconds);
    void RunFrames(int count);
    void Tap(glm::vec2 position);
    // hold on a world object rather than a button: a press on its screen point.
    std::string HoldObject(const ScriptCommand& command);
    void Enqueue(InputEventType type, glm::vec2 position, int finger = 0);

    App& app;
    const Script& script;
};

}  // namespace gk
