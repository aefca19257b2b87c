/*
 * Plays script commands against the game, at most one frame for each call of Step. Each turn of
 * Step's loop runs a frame while a wait is pending, else calls the follow-up left for the end of
 * the wait, else fetches and executes the next command. Execute queues input, acts on the engine
 * or sets a wait through RunFor and RunFrames. A longer action such as a press is a chain of
 * follow-ups in the single slot afterFrames, and the next command is not fetched until the chain
 * is over.
 */
#include "app/ScriptRunner.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "app/NightState.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gk {

int ScriptRunner::Run() {
    while (Step()) {
    }
    return status;
}

// Commands that ask for no frames are executed one after another in the same call, before the same
// frame. A quit or an interrupt is noticed on each turn and drops any wait still pending.
bool ScriptRunner::Step() {
    Engine& engine = app.GetEngine();
    while (!engine.IsQuitting() && !Interrupted()) {
        // The slack absorbs rounding in the clock: ten steps of 0.1 add up to just under 1.0 in
        // doubles, and without it a wait of one second would run an eleventh frame.
        if (runningUntil && engine.time.UnscaledTimeExact() + 1e-6 >= runUntil)
            runningUntil = false;
        if (runningUntil || framesLeft > 0) {
            if (framesLeft > 0) --framesLeft;
            engine.RunFrame();
            return true;
        }
        if (afterFrames) {
            // The slot is emptied before the call because the follow-up may fill it again, as the
            // first one in Press does through RunFor; clearing it afterwards would lose the next
            // link.
            std::exchange(afterFrames, {})();
            continue;
        }
        auto command = NextCommand();
        if (auto* error = std::get_if<std::string>(&command)) {
            std::cerr << *error << std::endl;
            status = 2;
            return false;
        }
        const std::optional<ScriptCommand>& due = std::get<std::optional<ScriptCommand>>(command);
        if (!due) return false;
        // Faults found in playing get their file and line here; a text from NextCommand already
        // carries them.
        if (std::string error = Execute(*due); !error.empty()) {
            std::cerr << name << ":" << due->line << ": " << error << std::endl;
            status = 2;
            return false;
        }
    }
    return false;
}

// Once a command has failed nothing more is handed out, even if Step is called again.
std::variant<std::optional<ScriptCommand>, std::string> ScriptRunner::NextCommand() {
    if (status != 0) return std::nullopt;
    if (script) {
        if (next == script->commands.size()) return std::nullopt;
        return script->commands[next++];
    }
    const glm::ivec2 screen = app.GetEngine().GetPlatform().ScreenSize();
    std::string line;
    // On a pipe this blocks until a line arrives, so no frame runs while the runner waits for one.
    // Blank and comment lines are passed over but counted.
    while (std::getline(*lines, line)) {
        auto parsed = ParseScriptLine(name, ++lineNumber, line, screen);
        if (std::holds_alternative<std::string>(parsed) ||
            std::get<std::optional<ScriptCommand>>(parsed))
            return parsed;
    }
    return std::nullopt;
}

// Step calls this only when no wait is pending, so none is overwritten. A count of 0 runs no frame
// and goes straight on to then.
void ScriptRunner::RunFrames(int count, std::function<void()> then) {
    framesLeft = count;
    afterFrames = std::move(then);
}

// With 0 seconds the end is already reached at Step's next check, and no frame is run.
void ScriptRunner::RunFor(double seconds, std::function<void()> then) {
    runUntil = app.GetEngine().time.UnscaledTimeExact() + seconds;
    runningUntil = true;
    afterFrames = std::move(then);
}

// Asks for no frames: the tap plays out only as later commands run them.
void ScriptRunner::Tap(glm::vec2 position) {
    // A phone sees a touch, a desktop a mouse click; the press and the release land on
    // consecutive frames.
    if (app.GetEngine().GetPlatform().GetDeviceType() == DeviceType::Phone) {
        Enqueue(InputEventType::TouchDown, position);
        Enqueue(InputEventType::TouchUp, position);
    } else {
        Enqueue(InputEventType::MouseDown, position);
        Enqueue(InputEventType::MouseUp, position);
    }
}

std::variant<glm::vec2, std::string> ScriptRunner::ButtonTouchPoint(const std::string& name) {
    const Button* button = app.GetUi().FindButton(name);
    if (!button) return "no active button named " + Quoted(name);
    if (!button->IsInteractable()) return "button " + Quoted(name) + " does not take presses now";
    const auto* rect = button->GetGameObject().GetComponent<RectTransform>();
    if (!rect) return "button " + Quoted(name) + " has no place on the screen";
    // Where a finger would go: the middle of the button as it stands on the screen. What a touch
    // there reaches is what the player's finger would reach.
    const glm::vec2 centre = rect->ScreenRect().Center();
    const Graphic* top = RaycastTop(app.GetEngine().scene, centre);
    if (!top) return "button " + Quoted(name) + " takes no touch at its centre";
    // The graphic hit may be a child of the button, such as its label, so the nearest Button
    // upwards from it is compared.
    if (top->GetGameObject().GetComponentInParent<Button>() != button)
        return "button " + Quoted(name) + " is covered by " + Quoted(top->GetGameObject().name);
    return centre;
}

void ScriptRunner::Press(glm::vec2 at, double seconds) {
    // A finger (a phone) or the mouse button (a desktop) goes down on the next frame, stays down
    // for the seconds given, and is lifted on the frame after, within the command.
    const bool phone = app.GetEngine().GetPlatform().GetDeviceType() == DeviceType::Phone;
    Enqueue(phone ? InputEventType::TouchDown : InputEventType::MouseDown, at);
    // The lambdas run in later turns of Step, so they copy at and seconds. With frames of 0.1 s,
    // holding for 0.5 s takes seven: one for the press, five held, one for the release; a click
    // takes two.
    RunFrames(1, [this, phone, at, seconds] {
        RunFor(seconds, [this, phone, at] {
            Enqueue(phone ? InputEventType::TouchUp : InputEventType::MouseUp, at);
            RunFrames(1);
        });
    });
}

void ScriptRunner::Enqueue(InputEventType type, glm::vec2 position, int finger) {
    app.GetEngine().input.Enqueue({type, position, finger});
}

std::string ScriptRunner::Execute(const ScriptCommand& command) {
    Engine& engine = app.GetEngine();
    switch (command.kind) {
        case CommandKind::Wait:
            RunFor(command.seconds);
            return {};
        case CommandKind::Frames:
            RunFrames(command.frames);
            return {};
        case CommandKind::Tap:
            Tap(command.position);
            return {};
        case CommandKind::TapObject: {
            auto point = ObjectScreenPoint(engine, command.name);
            if (auto* error = std::get_if<std::string>(&point)) return *error;
            Tap(std::get<glm::vec2>(point));
            return {};
        }
        // The parser has already chosen a touch or a mouse event type, so one case serves both.
        case CommandKind::Touch:
        case CommandKind::Mouse:
            Enqueue(command.event, command.position, command.finger);
            return {};
        case CommandKind::Click:
        case CommandKind::Hold: {
            const double seconds = command.kind == CommandKind::Hold ? command.seconds : 0.0;
            // Only hold falls back to a world object. A button that is found but covered or not
            // taking presses is still an error, even if an object shares its name.
            if (command.kind == CommandKind::Hold && !app.GetUi().FindButton(command.name)) {
                // No button of that name: a world object, pressed where it stands.
                if (!FindScriptObject(engine, command.name))
                    return "no active button or object named " + Quoted(command.name);
                auto point = ObjectScreenPoint(engine, command.name);
                if (auto* error = std::get_if<std::string>(&point)) return *error;
                Press(std::get<glm::vec2>(point), seconds);
                return {};
            }
            auto point = ButtonTouchPoint(command.name);
            if (auto* error = std::get_if<std::string>(&point)) return *error;
            Press(std::get<glm::vec2>(point), seconds);
            return {};
        }
        case CommandKind::Back:
            Enqueue(InputEventType::BackDown, {});
            Enqueue(InputEventType::BackUp, {});
            return {};
        case CommandKind::Background:
            engine.SendApplicationPause(true);
            return {};
        case CommandKind::Foreground:
            engine.SendApplicationPause(false);
            return {};
        case CommandKind::Quit:
            // The rest of the script is not played, and status stays 0.
            engine.Quit();
            return {};
        case CommandKind::Screenshot:
            app.Screenshot(command.name);
            return {};
        case CommandKind::State:
            // The flush matters on a pipe: the reader gets the line before the runner blocks for
            // the next command.
            std::cout << app.StateLine() << std::endl;
            return {};
    }
    return {};
}

}  // namespace gk
