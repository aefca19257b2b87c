#include "app/ScriptRunner.h"

#include <cstdio>
#include <iostream>

#include "app/NightState.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gk {

int ScriptRunner::Run(const Script& script) {
    for (const ScriptCommand& command : script.commands) {
        if (app.GetEngine().IsQuitting() || Interrupted()) break;
        if (const int status = Perform(script.fileName, command); status != 0) return status;
    }
    return 0;
}

int ScriptRunner::Run(std::istream& lines, const std::string& name) {
    const glm::ivec2 screen = app.GetEngine().GetPlatform().ScreenSize();
    std::string line;
    for (int number = 1;
         !app.GetEngine().IsQuitting() && !Interrupted() && std::getline(lines, line); ++number) {
        auto parsed = ParseScriptLine(name, number, line, screen);
        if (auto* error = std::get_if<std::string>(&parsed)) {
            std::cerr << *error << std::endl;
            return 2;
        }
        const auto& command = std::get<std::optional<ScriptCommand>>(parsed);
        if (!command) continue;
        if (const int status = Perform(name, *command); status != 0) return status;
    }
    return 0;
}

int ScriptRunner::Perform(const std::string& name, const ScriptCommand& command) {
    const std::string error = Execute(command);
    if (error.empty()) return 0;
    std::cerr << name << ":" << command.line << ": " << error << std::endl;
    return 2;
}

void ScriptRunner::RunFrames(int count) {
    Engine& engine = app.GetEngine();
    for (int i = 0; i < count && !engine.IsQuitting() && !Interrupted(); ++i) engine.RunFrame();
}

void ScriptRunner::RunFor(double seconds) {
    Engine& engine = app.GetEngine();
    const double target = engine.time.UnscaledTimeExact() + seconds;
    while (engine.time.UnscaledTimeExact() + 1e-6 < target && !engine.IsQuitting() &&
           !Interrupted()) {
        engine.RunFrame();
    }
}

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
    if (top->GetGameObject().GetComponentInParent<Button>() != button)
        return "button " + Quoted(name) + " is covered by " + Quoted(top->GetGameObject().name);
    return centre;
}

void ScriptRunner::Press(glm::vec2 at, double seconds) {
    // A finger (a phone) or the mouse button (a desktop) goes down on the next frame, stays down
    // for the seconds given, and is lifted on the frame after, within the command.
    const bool phone = app.GetEngine().GetPlatform().GetDeviceType() == DeviceType::Phone;
    Enqueue(phone ? InputEventType::TouchDown : InputEventType::MouseDown, at);
    RunFrames(1);
    RunFor(seconds);
    Enqueue(phone ? InputEventType::TouchUp : InputEventType::MouseUp, at);
    RunFrames(1);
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
        case CommandKind::Touch:
        case CommandKind::Mouse:
            Enqueue(command.event, command.position, command.finger);
            return {};
        case CommandKind::Click:
        case CommandKind::Hold: {
            const double seconds = command.kind == CommandKind::Hold ? command.seconds : 0.0;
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
            engine.Quit();
            return {};
        case CommandKind::Screenshot:
            app.Screenshot(command.name);
            return {};
        case CommandKind::State:
            std::cout << app.StateLine() << std::endl;
            return {};
    }
    return {};
}

}  // namespace gk
