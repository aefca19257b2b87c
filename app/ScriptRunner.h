#pragma once
// Plays an automation script against the running game. Only wait, frames, click and hold
// advance frames; every other command acts between two frames. click and hold press a button
// where a finger would: a touch (or the mouse) at the centre of its screen rectangle, through
// the same input and hit test as a player's.

#include "app/App.h"
#include "app/Script.h"

#include <istream>
#include <string>
#include <variant>

#include <glm/glm.hpp>

namespace gk {

class ScriptRunner {
public:
    explicit ScriptRunner(App& app) : app(app) {}

    // 0 when the script ran to its end (or the game quit on its way), 2 when a command could
    // not act (its line is printed to standard error).
    int Run(const Script& script);
    // The same for commands read one line at a time as they arrive (a pipe from a program
    // playing the game): each is checked and run before the next line is read, and a `state`
    // line is written out at once. 2 also for a line that does not read as a command.
    int Run(std::istream& lines, const std::string& name);

private:
    // 0, or 2 with the line naming the command's place and fault on standard error.
    int Perform(const std::string& name, const ScriptCommand& command);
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
};

}  // namespace gk
