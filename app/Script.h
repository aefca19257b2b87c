#pragma once
// The automation script: one command per line, '#' starts a comment, blank lines are skipped.
// The whole file is read and checked before any frame runs.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace gk {

enum class CommandKind {
    Wait,
    Frames,
    Tap,
    TapObject,
    Touch,
    Mouse,
    Click,
    Hold,
    Back,
    Background,
    Foreground,
    Quit,
    Screenshot,
    State
};

struct ScriptCommand {
    CommandKind kind = CommandKind::State;
    int line = 0;
    double seconds = 0.0;                              // wait, hold
    int frames = 0;                                    // frames
    glm::vec2 position{0.0f};                          // tap, touch, mouse
    int finger = 0;                                    // touch
    InputEventType event = InputEventType::TouchDown;  // touch, mouse
    std::string name;                                  // click, hold, tapobject, screenshot
};

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

// The script, or one line naming the file and line of the first fault
// ("night.txt:3: unknown command \"tapp\"").
[[nodiscard]] std::variant<Script, std::string> ParseScript(const std::string& fileName,
                                                            std::string_view text);
[[nodiscard]] std::variant<Script, std::string> LoadScript(const std::filesystem::path& path);

}  // namespace gk
