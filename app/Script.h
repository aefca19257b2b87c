#pragma once
// The automation script: one command per line, '#' starts a comment, blank lines are skipped.
// A file is read and checked whole before any frame runs; from a pipe (`--script -`) each line is
// checked and run as it arrives.

#include <filesystem>
#include <optional>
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

// What a script may ask for, checked as it is read: a day of waiting, ten million frames,
// fingers 0 to 9, and screen points within four screen sizes of the screen either way.
inline constexpr double kMostScriptSeconds = 86400.0;
inline constexpr int kMostScriptFrames = 10'000'000;
inline constexpr int kMostScriptFinger = 9;
inline constexpr int kScriptScreensAway = 4;

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

// The script for a screen of that size, or one line naming the file and line of the first fault
// ("night.txt:3: unknown command \"tapp\""); words of the script in it are cut to 80 characters.
[[nodiscard]] std::variant<Script, std::string> ParseScript(const std::string& fileName,
                                                            std::string_view text,
                                                            glm::ivec2 screenSize);
// One line of a script: its command, none for a blank or comment line, or the line naming the
// fault as ParseScript does.
[[nodiscard]] std::variant<std::optional<ScriptCommand>, std::string> ParseScriptLine(
    const std::string& fileName, int lineNumber, std::string_view line, glm::ivec2 screenSize);
[[nodiscard]] std::variant<Script, std::string> LoadScript(const std::filesystem::path& path,
                                                           glm::ivec2 screenSize);

}  // namespace gk
