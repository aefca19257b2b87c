#pragma once
// Plays an automation script against the running game. Only wait, frames, click and hold
// advance frames; every other command acts between two frames. click and hold press a button
// where a finger would: a touch (or the mouse) at the centre of its screen rectangle, through
// the same input and hit test as a player's.

#include "app/App.h"
#include "app/Script.h"

#include <string>
#include <variant>

#include <glm/glm.hpp>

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
    // The centre of the named button's screen rectangle, when a touch there reaches it; or what
    // is wrong (none of that name, not taking presses, covered by another graphic).
    std::variant<glm::vec2, std::string> ButtonTouchPoint(const std::string& name);
    // Down on the next frame, held for the seconds, up on the frame after.
    void Press(glm::vec2 at, double seconds);
    void Enqueue(InputEventType type, glm::vec2 position, int finger = 0);

    App& app;
    const Script& script;
};

}  // namespace gk
