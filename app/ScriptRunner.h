#pragma once
// Plays an automation script against the running game. Only wait, frames, click and hold
// advance frames; every other command acts between two frames. click and hold press a button
// where a finger would: a touch (or the mouse) at the centre of its screen rectangle, through
// the same input and hit test as a player's. The script is played a frame at a time (Step), so
// that a caller that owns the frame loop, as a browser does, plays it as one that plays it
// through (Run) does. Commands come from a script read and checked whole, or one line at a time
// from a stream (a pipe from a program playing the game): each line is checked when the one
// before it has been played, and a `state` line is written out at once.

#include "app/App.h"
#include "app/Script.h"

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <variant>

#include <glm/glm.hpp>

namespace gk {

class ScriptRunner {
public:
    ScriptRunner(App& app, const Script& script)
        : app(app), name(script.fileName), script(&script) {}
    ScriptRunner(App& app, std::istream& lines, std::string name)
        : app(app), name(std::move(name)), lines(&lines) {}

    // Plays the whole script: Step until it ends; then Status.
    int Run();
    // Acts on the commands up to the next frame, and runs that frame. False, with no frame run,
    // once the script has ended, the game quit, or a command could not act.
    bool Step();
    // 0 when the script ran to its end (or the game quit on its way), 2 when a command could
    // not act or a line read from the stream is not a command (its line is printed to standard
    // error).
    [[nodiscard]] int Status() const { return status; }

private:
    // The next command, none at the end of the script, or the line naming a line of the stream
    // that does not read as a command.
    std::variant<std::optional<ScriptCommand>, std::string> NextCommand();
    // An error text when the command cannot act.
    std::string Execute(const ScriptCommand& command);
    // Frames to run before the next command: until the unscaled time reaches a point, or a
    // count; then the follow-up, which may ask for frames of its own.
    void RunFor(double seconds, std::function<void()> then = {});
    void RunFrames(int count, std::function<void()> then = {});
    void Tap(glm::vec2 position);
    // The centre of the named button's screen rectangle, when a touch there reaches it; or what
    // is wrong (none of that name, not taking presses, covered by another graphic).
    std::variant<glm::vec2, std::string> ButtonTouchPoint(const std::string& name);
    // Down on the next frame, held for the seconds, up on the frame after.
    void Press(glm::vec2 at, double seconds);
    void Enqueue(InputEventType type, glm::vec2 position, int finger = 0);

    App& app;
    std::string name;
    const Script* script = nullptr;
    std::istream* lines = nullptr;
    int lineNumber = 0;
    size_t next = 0;
    double runUntil = 0.0;
    bool runningUntil = false;
    int framesLeft = 0;
    std::function<void()> afterFrames;
    int status = 0;
};

}  // namespace gk
